// kernel32: files opened as handles (CreateFileA, GetFileType, ReadFile, GetFinalPathNameByHandleA,
// CloseHandle), on POSIX descriptors.
#include <windows.h>

#include "kernel32/LayerHandles.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The open flags for the access and the creation disposition; -1 for a disposition that is none.
int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_RDONLY;
    if ((access & GENERIC_WRITE) != 0) flags = (access & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY;
    switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;  // and so never through a link
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: return -1;
    }
}

}  // namespace

// A handle is its descriptor plus one, so that no handle is NULL or INVALID_HANDLE_VALUE.
HANDLE layer::HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1);
}

int layer::DescriptorOf(HANDLE handle) {
    intptr_t value = reinterpret_cast<intptr_t>(handle);
    return value > 0 && value <= INT_MAX ? static_cast<int>(value - 1) : -1;
}

// Opening never waits: a FIFO is opened without waiting for a writer (GetFileType then tells it from
// a file). A folder is refused, as the platform refuses it without FILE_FLAG_BACKUP_SEMANTICS.
extern "C" HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    (void)shareMode;  // descriptors are never locked against each other
    (void)security;
    (void)templateFile;
    int flags = OpenFlags(access, disposition);
    if (fileName == NULL || flags < 0) return INVALID_HANDLE_VALUE;
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    int fd = open(fileName, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // Reads and writes wait as the platform's do.
    int status = fcntl(fd, F_GETFL);
    if (status != -1) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return layer::HandleOf(fd);
}

// FILE_TYPE_DISK is a regular file only; every device is FILE_TYPE_CHAR, FIFOs and sockets FILE_TYPE_PIPE.
extern "C" DWORD WINAPI GetFileType(HANDLE file) {
    struct stat info;
    int fd = layer::DescriptorOf(file);
    if (fd < 0 || fstat(fd, &info) != 0) return FILE_TYPE_UNKNOWN;
    if (S_ISREG(info.st_mode)) return FILE_TYPE_DISK;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FILE_TYPE_CHAR;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

// Synchronous reads only; 0 bytes read and TRUE at the end of the file.
extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read != NULL) *read = 0;
    int fd = layer::DescriptorOf(file);
    if (fd < 0 || overlapped != NULL || (buffer == NULL && toRead > 0)) return FALSE;
    ssize_t got;
    do {
        got = ::read(fd, buffer, toRead);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FALSE;
    if (read != NULL) *read = static_cast<DWORD>(got);
    return TRUE;
}

// The file's own path, links resolved, as an absolute POSIX path (the platform's is a "\\?\" path). Its
// length without the terminating zero; for a buffer too small, the size that it needs.
extern "C" DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags) {
    (void)flags;  // normalised and with its folders from the root is the one form here
    const int fd = layer::DescriptorOf(file);
    if (fd < 0) return 0;
    char resolved[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), resolved, sizeof(resolved) - 1);
    if (length <= 0 || resolved[0] != '/') return 0;
    if (path == NULL || static_cast<DWORD>(length) >= size) return static_cast<DWORD>(length) + 1;
    std::memcpy(path, resolved, length);
    path[length] = '\0';
    return static_cast<DWORD>(length);
}

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
    int fd = layer::DescriptorOf(object);
    return fd >= 0 && close(fd) == 0 ? TRUE : FALSE;
}
