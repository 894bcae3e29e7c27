#include "RankingTable.h"

#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "BackgroundHolder.h"
#include "FieldReader.h"
#include "RankingDialogProc.h"
#include "SkyBackground.h"

namespace {

const char RANK_FILE[] = "rank_data.dat";

// The longest file that the game writes: a thousand records of 19-byte names and numbers of 11
// characters ("-2147483648"), each with its line break as CR LF. Nothing past it is read.
const int NUMBER_MOST_CHARS = 11;
const int RECORD_MOST_BYTES = (RANKING_NAME_SIZE - 1) + 1 + NUMBER_MOST_CHARS + 1 + NUMBER_MOST_CHARS + 2;
const DWORD RANK_FILE_MOST_BYTES = RANKING_MAX_RECORDS * RECORD_MOST_BYTES;

// The file that rank_data.dat is: where it is a link, the file it points to, so that the link stays
// and its target takes the records. RANK_FILE itself while there is no such file.
void FindRankFile(char* path, DWORD size) {
    DWORD length = 0;
    HANDLE file = CreateFileA(RANK_FILE, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        length = GetFinalPathNameByHandleA(file, path, size, FILE_NAME_NORMALIZED);
        CloseHandle(file);
    }
    if (length == 0 || length >= size) snprintf(path, size, "%s", RANK_FILE);
}

// A new file beside target, as a text stream, under a name that no file has: CREATE_NEW never opens
// what is there already (a link included), so a name that is taken is passed over for the next one.
FILE* CreateFileBeside(const char* target, char* name, int size) {
    const unsigned long process = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; attempt++) {
        int length = snprintf(name, size, "%s.%lu-%d.new", target, process, attempt);
        if (length < 0 || length >= size) return NULL;
        HANDLE handle = CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle == INVALID_HANDLE_VALUE) continue;
        int fd = _open_osfhandle((intptr_t)handle, _O_WRONLY | _O_TEXT);
        if (fd == -1) {
            CloseHandle(handle);
            remove(name);
            return NULL;
        }
        FILE* file = _fdopen(fd, "w");
        if (file == NULL) {
            _close(fd);
            remove(name);
        }
        return file;
    }
    return NULL;
}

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

// The file is replaced whole: the records are written to a new file beside the one they replace, which
// then takes its place in one step. On any failure the old file stays as it was; a read-only one is
// not replaced (MoveFileExA refuses it).
void RankingTable::Save() {
    char target[MAX_PATH];
    FindRankFile(target, sizeof(target));
    char name[MAX_PATH + 32];
    FILE* file = CreateFileBeside(target, name, sizeof(name));
    if (file == NULL) return;
    bool written = true;
    for (int i = 0; i < m_count; i++) {
        if (fprintf(file, "%s %d %d", m_names[i], m_extras[i], m_scores[i]) < 0) written = false;
        if (i + 1 < m_count && fputs("\n", file) == EOF) written = false;
    }
    if (fflush(file) != 0 || ferror(file)) written = false;
    if (fclose(file) != 0) written = false;
    if (!written || !MoveFileExA(name, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) remove(name);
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
        int kept = FieldReader::FitWholeCharacters(name, (int)strnlen(name, RANKING_NAME_SIZE), RANKING_NAME_SIZE - 1);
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
