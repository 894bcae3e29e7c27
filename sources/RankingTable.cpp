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
// and its target takes the records. Only a regular file, or a missing one in a folder, is written: a
// device, a pipe, a socket or a folder in its place (or where its link points) is left as it is.
bool FindRankFile(char* path, DWORD size) {
    HANDLE file = CreateFileA(RANK_FILE, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    // A missing file is made for a moment, through its link if it has one, to learn where it goes.
    bool made = false;
    if (file == INVALID_HANDLE_VALUE) {
        file = CreateFileA(RANK_FILE, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
        made = file != INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    DWORD length = GetFinalPathNameByHandleA(file, path, size, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= size) {
        snprintf(path, size, "%s", RANK_FILE);
    } else if (made) {
        remove(path);
    }
    return regular;
}

// Whether the process of that id has ended; one that cannot be looked at is taken to run.
bool ProcessEnded(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == NULL) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = STILL_ACTIVE;
    BOOL known = GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return known && code != STILL_ACTIVE;
}

// The decimal number at text, of 1 to 10 digits and at most 4294967295; false where there is none such.
bool ReadId(const char*& text, DWORD* value) {
    unsigned long long number = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        if (++digits > 10) return false;
        number = number * 10 + (unsigned)(*text - '0');
    }
    if (digits == 0 || number > 0xffffffffULL) return false;
    *value = (DWORD)number;
    return true;
}

// Removes the new files that saves of processes which no longer run left beside target (the process
// was killed before its file took the target's place): regular files named as CreateFileBeside names them.
void RemoveLeftovers(const char* target) {
    char pattern[MAX_PATH + 32];
    if (snprintf(pattern, sizeof(pattern), "%s.*-*.new", target) >= (int)sizeof(pattern)) return;
    const char* base = target;
    for (const char* at = target; *at != '\0'; at++) {
        if (*at == '/' || *at == '\\') base = at + 1;
    }
    const size_t baseLength = strlen(base);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_DEVICE)) != 0) continue;
        if (strncmp(found.cFileName, base, baseLength) != 0 || found.cFileName[baseLength] != '.') continue;
        const char* rest = found.cFileName + baseLength + 1;
        DWORD process = 0;
        DWORD attempt = 0;
        if (!ReadId(rest, &process) || *rest++ != '-' || !ReadId(rest, &attempt) || strcmp(rest, ".new") != 0) continue;
        if (process == GetCurrentProcessId() || !ProcessEnded(process)) continue;
        char leftover[MAX_PATH + 32];
        snprintf(leftover, sizeof(leftover), "%.*s%s", (int)(base - target), target, found.cFileName);
        remove(leftover);
    } while (FindNextFileA(search, &found));
    FindClose(search);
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
    memset(m_names, 0, sizeof(m_names));
    memset(m_scores, 0, sizeof(m_scores));
    memset(m_extras, 0, sizeof(m_extras));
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
// not replaced (MoveFileExA refuses it), nor is anything but a regular file.
void RankingTable::Save() {
    char target[MAX_PATH];
    if (!FindRankFile(target, sizeof(target))) return;
    RemoveLeftovers(target);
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
