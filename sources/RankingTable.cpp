#include "RankingTable.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "BackgroundHolder.h"
#include "RankingDialogProc.h"
#include "SkyBackground.h"

namespace {

const char RANK_FILE[] = "rank_data.dat";
const char RANK_FILE_NEW[] = "rank_data.dat.new";  // written whole, then put in the place of RANK_FILE

// The longest file that the game writes: a thousand records of 19-byte names and numbers of 11
// characters ("-2147483648"), each with its line break as CR LF. Nothing past it is read.
const int NUMBER_MOST_CHARS = 11;
const int RECORD_MOST_BYTES = (RANKING_NAME_SIZE - 1) + 1 + NUMBER_MOST_CHARS + 1 + NUMBER_MOST_CHARS + 2;
const DWORD RANK_FILE_MOST_BYTES = RANKING_MAX_RECORDS * RECORD_MOST_BYTES;

bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xfe;
}

// How many bytes of text (length bytes) fit in limit without splitting a double-byte character.
int FitWholeCharacters(const char* text, int length, int limit) {
    int kept = 0;
    while (kept < length) {
        int step = IsLeadByte((unsigned char)text[kept]) && kept + 1 < length ? 2 : 1;
        if (kept + step > limit) break;
        kept += step;
    }
    return kept;
}

// The ranking file as a stream of fields separated by white space, read up to a most bytes; every
// read is bounded.
class FieldReader {
public:
    FieldReader(HANDLE file, DWORD mostBytes)
        : m_file(file), m_left(mostBytes), m_pending(0), m_buffered(0), m_taken(0) {}

    // Skips white space; false at the end of the file.
    bool SkipSpace() {
        while (IsSpace(Peek(0))) Next();
        return Peek(0) != EOF;
    }

    // The next word into name (size bytes): at most size - 1 bytes of whole characters are kept,
    // the rest of a longer word is passed over.
    void ReadName(char* name, int size) {
        char word[RANKING_NAME_SIZE + 1];
        int length = 0;
        while (Peek(0) != EOF && !IsSpace(Peek(0))) {
            int b = Next();
            if (length < size && length < (int)sizeof(word)) word[length++] = (char)b;
        }
        int kept = FitWholeCharacters(word, length, size - 1);
        memcpy(name, word, kept);
        name[kept] = '\0';
    }

    // An optional sign with decimal digits, after white space. Without a digit nothing of the field
    // is taken and false is returned; a value beyond the int range is held at the nearest end.
    bool ReadNumber(int* value) {
        SkipSpace();
        int sign = Peek(0) == '-' || Peek(0) == '+' ? 1 : 0;
        if (!IsDigit(Peek(sign))) return false;
        bool negative = sign != 0 && Next() == '-';
        long long magnitude = 0;
        const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
        while (IsDigit(Peek(0))) {
            magnitude = magnitude * 10 + (Next() - '0');
            if (magnitude > limit) magnitude = limit;
        }
        *value = (int)(negative ? -magnitude : magnitude);
        return true;
    }

private:
    // White space as the C library has it; a NUL byte, which no text holds, also separates fields.
    static bool IsSpace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
    }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    int Peek(int ahead) {
        while (m_pending <= ahead) m_ahead[m_pending++] = NextByte();
        return m_ahead[ahead];
    }
    int NextByte() {
        if (m_taken == m_buffered) {
            DWORD got = 0;
            DWORD wanted = m_left < sizeof(m_buffer) ? m_left : (DWORD)sizeof(m_buffer);
            if (wanted == 0 || !ReadFile(m_file, m_buffer, wanted, &got, NULL) || got == 0) return EOF;
            m_left -= got;
            m_buffered = got;
            m_taken = 0;
        }
        return m_buffer[m_taken++];
    }
    int Next() {
        int c = Peek(0);
        m_ahead[0] = m_ahead[1];
        m_pending--;
        return c;
    }

    HANDLE m_file;
    DWORD m_left;  // bytes still to be read from the file
    int m_ahead[2];
    int m_pending;
    unsigned char m_buffer[512];
    DWORD m_buffered;
    DWORD m_taken;
};

}  // namespace

RankingTable::RankingTable() : m_count(0) {
    memset(m_names, 0, sizeof(m_names));
    memset(m_scores, 0, sizeof(m_scores));
    memset(m_extras, 0, sizeof(m_extras));
}

RankingTable::~RankingTable() {}

bool RankingTable::Init() {
    for (int i = 0; i < RANKING_MAX_RECORDS; i++) ClearRecord(i);
    m_count = 0;
    Load();
    return true;
}

void RankingTable::Release() {}

bool RankingTable::Update() {
    return true;
}

void RankingTable::Draw() {}

void RankingTable::Load() {
    m_count = 0;
    // Opening never waits, and only a plain file is read: a pipe in its place would block the
    // start, a device would never end.
    HANDLE file = CreateFileA(RANK_FILE, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        FieldReader reader(file, RANK_FILE_MOST_BYTES);
        while (m_count < RANKING_MAX_RECORDS && reader.SkipSpace()) {
            ClearRecord(m_count);
            reader.ReadName(m_names[m_count], RANKING_NAME_SIZE);
            // As "%s %d %d": a number that cannot be read ends the record and begins the next one.
            if (reader.ReadNumber(&m_extras[m_count])) reader.ReadNumber(&m_scores[m_count]);
            m_count++;
        }
    }
    CloseHandle(file);
}

void RankingTable::Save() {
    DWORD attributes = GetFileAttributesA(RANK_FILE);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return;

    // The old file stays until the new one is completely written.
    FILE* file = fopen(RANK_FILE_NEW, "w");
    if (file == NULL) return;
    bool written = true;
    for (int i = 0; i < m_count; i++) {
        if (fprintf(file, "%s %d %d", m_names[i], m_extras[i], m_scores[i]) < 0) written = false;
        if (i + 1 < m_count && fputs("\n", file) == EOF) written = false;
    }
    if (fflush(file) != 0 || ferror(file)) written = false;
    if (fclose(file) != 0) written = false;
    if (!written || !MoveFileExA(RANK_FILE_NEW, RANK_FILE, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        remove(RANK_FILE_NEW);
    }
}

void RankingTable::Insert(const char* name) {
    // An empty name would be written as a record that reads back wrong; it is not stored.
    if (name == NULL || name[0] == '\0') return;
    int score = BackgroundHolder::GetInstance()->GetBackground()->GetCatchCount();

    int at = 0;
    while (at < m_count && m_scores[at] > score) at++;
    if (at < RANKING_MAX_RECORDS) {
        for (int i = RANKING_MAX_RECORDS - 1; i > at; i--) CopyRecord(i - 1, i);
        ClearRecord(at);
        int kept = FitWholeCharacters(name, (int)strnlen(name, RANKING_NAME_SIZE), RANKING_NAME_SIZE - 1);
        memcpy(m_names[at], name, kept);
        // The file separates fields by white space, so a blank would split the name into records of
        // its own when it is read back: blanks and other white space are stored as '_', one record a name.
        for (int i = 0; i < kept; i++) {
            if (strchr(" \t\n\v\f\r", m_names[at][i]) != NULL) m_names[at][i] = '_';
        }
        m_scores[at] = score;
        if (m_count < RANKING_MAX_RECORDS) m_count++;
    }
    Save();
}

void RankingTable::ShowTop3(HWND dialog) {
    char text[128];
    snprintf(text, sizeof(text), "1st. %s - %d \n2nd. %s - %d \n3rd. %s - %d", m_names[0], m_scores[0],
             m_names[1], m_scores[1], m_names[2], m_scores[2]);
    SetDlgItemTextA(dialog, IDC_RANKING_TOP3, text);
}

int RankingTable::GetCount() {
    return m_count;
}

const char* RankingTable::GetName(int i) {
    return i >= 0 && i < m_count ? m_names[i] : "";
}

void RankingTable::ClearRecord(int i) {
    memset(m_names[i], 0, RANKING_NAME_SIZE);
    m_scores[i] = 0;
    m_extras[i] = 0;
}

void RankingTable::CopyRecord(int from, int to) {
    memcpy(m_names[to], m_names[from], RANKING_NAME_SIZE);
    m_scores[to] = m_scores[from];
    m_extras[to] = m_extras[from];
}
