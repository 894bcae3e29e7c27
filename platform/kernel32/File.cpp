// kernel32: file attributes and file replacement, on POSIX stat, chmod, fsync and rename.
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Read-only is the absence of the owner's write permission: unlike access(), this holds for root too.
extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
    struct stat info;
    if (fileName == NULL || stat(fileName, &info) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

namespace {

bool SyncPath(const char* path, int flags) {
    int fd = open(path, flags);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string FolderOf(const char* path) {
    std::string text(path);
    size_t slash = text.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : text.substr(0, slash);
}

}  // namespace

// rename() replaces the target in one step; without MOVEFILE_REPLACE_EXISTING an existing target fails.
// As on the platform, a read-only file is not replaced. Unlike the platform, the file that replaces
// another takes its permission bits, which the platform's rights, inherited from the folder, stand for.
extern "C" BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    if (existingFileName == NULL || newFileName == NULL) return FALSE;
    struct stat info;
    if (lstat(newFileName, &info) == 0) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return FALSE;
        if (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) return FALSE;
        if (S_ISREG(info.st_mode) && chmod(existingFileName, info.st_mode & 07777) != 0) return FALSE;
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && !SyncPath(existingFileName, O_RDONLY)) return FALSE;
    if (std::rename(existingFileName, newFileName) != 0) return FALSE;
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) SyncPath(FolderOf(newFileName).c_str(), O_RDONLY | O_DIRECTORY);
    return TRUE;
}
