// The fuzz targets' files in memory: CreateFileA, GetFileType, ReadFile, GetFinalPathNameByHandleA,
// CloseHandle, MoveFileExA, the file search, the process calls and the C runtime's descriptors, for
// one folder of regular files and one process. Every file is a regular file; no other process runs.
#include "MemoryFiles.h"

#include <windows.h>

#include <io.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// A name once used keeps its entry, so that its bytes keep their room from one run to the next.
struct File {
    Bytes bytes;
    bool exists;
};

typedef std::map<std::string, File> Folder;

Folder& Files() {
    static Folder files;
    return files;
}

File* Find(const char* name) {
    Folder::iterator found = Files().find(name);
    return found != Files().end() && found->second.exists ? &found->second : NULL;
}

// The file name, made empty where there was none.
File* Make(const char* name) {
    File* file = &Files()[name];
    if (!file->exists) file->bytes.clear();
    file->exists = true;
    return file;
}

// An open file: its content and the place of the next read; the buffer of a stream made on it, kept
// from one stream to the next so that no save allocates one.
struct Open {
    Bytes* content;
    size_t at;
    bool used;
    char buffer[8192];
};

const int MOST_OPEN = 16;
Open g_open[MOST_OPEN];

// A handle is its slot plus one, so that none is NULL or INVALID_HANDLE_VALUE.
Open* OpenOf(HANDLE handle) {
    intptr_t value = reinterpret_cast<intptr_t>(handle);
    return value > 0 && value <= MOST_OPEN && g_open[value - 1].used ? &g_open[value - 1] : NULL;
}

Open* OpenOfDescriptor(int fd) {
    return OpenOf(reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1));
}

ssize_t WriteStream(void* cookie, const char* data, size_t size) {
    Bytes* content = static_cast<Open*>(cookie)->content;
    content->insert(content->end(), data, data + size);
    return static_cast<ssize_t>(size);
}

int CloseStream(void* cookie) {
    static_cast<Open*>(cookie)->used = false;
    return 0;
}

}  // namespace

void PutMemoryFile(const char* name, const uint8_t* data, size_t size) {
    Bytes& content = Make(name)->bytes;
    if (size > 0) {
        content.assign(data, data + size);
    } else {
        content.clear();
    }
}

const uint8_t* GetMemoryFile(const char* name, size_t* size) {
    static const uint8_t none = 0;
    File* file = Find(name);
    if (file == NULL) return NULL;
    *size = file->bytes.size();
    return file->bytes.empty() ? &none : file->bytes.data();
}

// Every file can be read and written by anyone, and opening one never fails for its rights.
extern "C" HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                                     HANDLE) {
    if (fileName == NULL) return INVALID_HANDLE_VALUE;
    const bool exists = Find(fileName) != NULL;
    const bool needsOne = disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
    if ((exists && disposition == CREATE_NEW) || (!exists && needsOne)) return INVALID_HANDLE_VALUE;
    int slot = 0;
    while (slot < MOST_OPEN && g_open[slot].used) slot++;
    if (slot == MOST_OPEN) return INVALID_HANDLE_VALUE;
    Bytes& content = Make(fileName)->bytes;
    if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) content.clear();
    g_open[slot].content = &content;
    g_open[slot].at = 0;
    g_open[slot].used = true;
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(slot) + 1);
}

extern "C" DWORD WINAPI GetFileType(HANDLE file) {
    return OpenOf(file) != NULL ? FILE_TYPE_DISK : FILE_TYPE_UNKNOWN;
}

extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read != NULL) *read = 0;
    Open* open = OpenOf(file);
    if (open == NULL || overlapped != NULL || (buffer == NULL && toRead > 0)) return FALSE;
    size_t got = open->content->size() - open->at;
    if (got > toRead) got = toRead;
    if (got > 0) memcpy(buffer, open->content->data() + open->at, got);
    open->at += got;
    if (read != NULL) *read = static_cast<DWORD>(got);
    return TRUE;
}

// Names are their own final paths: the one folder has no links.
extern "C" DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD) {
    Open* open = OpenOf(file);
    if (open == NULL) return 0;
    for (Folder::iterator it = Files().begin(); it != Files().end(); ++it) {
        if (&it->second.bytes != open->content) continue;
        const DWORD length = static_cast<DWORD>(it->first.size());
        if (path == NULL || length >= size) return length + 1;
        memcpy(path, it->first.c_str(), length + 1);
        return length;
    }
    return 0;
}

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
    Open* open = OpenOf(object);
    if (open == NULL) return FALSE;
    open->used = false;
    return TRUE;
}

extern "C" BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    if (existingFileName == NULL || newFileName == NULL) return FALSE;
    File* from = Find(existingFileName);
    if (from == NULL) return FALSE;
    if (Find(newFileName) != NULL && (flags & MOVEFILE_REPLACE_EXISTING) == 0) return FALSE;
    File* to = Make(newFileName);
    if (from == to) return TRUE;
    to->bytes.swap(from->bytes);
    from->exists = false;
    return TRUE;
}

// Files are left only by processes that ran before, and no other process runs: a search finds
// nothing, and no process can be opened.
extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR, LPWIN32_FIND_DATAA) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE, LPWIN32_FIND_DATAA) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

extern "C" BOOL WINAPI FindClose(HANDLE) {
    return FALSE;
}

extern "C" HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
}

extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE, LPDWORD) {
    return FALSE;
}

extern "C" int _open_osfhandle(intptr_t handle, int) {
    return OpenOf(reinterpret_cast<HANDLE>(handle)) != NULL ? static_cast<int>(handle - 1) : -1;
}

extern "C" int _close(int fd) {
    Open* open = OpenOfDescriptor(fd);
    if (open == NULL) return -1;
    open->used = false;
    return 0;
}

// A stream that writes at the end of the file and closes its descriptor with it.
extern "C" FILE* _fdopen(int fd, const char*) {
    Open* open = OpenOfDescriptor(fd);
    if (open == NULL) return NULL;
    cookie_io_functions_t calls = {NULL, WriteStream, NULL, CloseStream};
    FILE* stream = fopencookie(open, "w", calls);
    if (stream != NULL) setvbuf(stream, open->buffer, _IOFBF, sizeof(open->buffer));
    return stream;
}
