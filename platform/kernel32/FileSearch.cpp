// kernel32: the files of a folder by a pattern (FindFirstFileA, FindNextFileA, FindClose), on
// opendir() and fstatat().
#include <windows.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Search {
    DIR* folder;
    std::string pattern;
};

// The platform's wildcards: * is any run of characters (dots too), ? one character; nothing else is special.
bool Matches(const char* pattern, const char* name) {
    for (; *pattern != '\0'; pattern++, name++) {
        if (*pattern == '*') {
            for (const char* rest = name;; rest++) {
                if (Matches(pattern + 1, rest)) return true;
                if (*rest == '\0') return false;
            }
        }
        if (*name == '\0' || (*pattern != '?' && *pattern != *name)) return false;
    }
    return *name == '\0';
}

// The next entry that matches, with its attributes: a link is a reparse point and is not followed,
// and what is neither a file, a folder nor a link (a device, a FIFO, a socket) is a device. The times
// are left 0.
bool NextMatch(Search* search, WIN32_FIND_DATAA* found) {
    while (struct dirent* entry = readdir(search->folder)) {
        if (std::strlen(entry->d_name) >= MAX_PATH || !Matches(search->pattern.c_str(), entry->d_name)) continue;
        struct stat info;
        if (fstatat(dirfd(search->folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        std::memset(found, 0, sizeof(*found));
        if (S_ISDIR(info.st_mode)) {
            found->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
        } else if (S_ISLNK(info.st_mode)) {
            found->dwFileAttributes = FILE_ATTRIBUTE_REPARSE_POINT;
        } else if (!S_ISREG(info.st_mode)) {
            found->dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
        } else {
            found->dwFileAttributes = (info.st_mode & S_IWUSR) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
            found->nFileSizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(info.st_size) >> 32);
            found->nFileSizeLow = static_cast<DWORD>(info.st_size);
        }
        std::snprintf(found->cFileName, sizeof(found->cFileName), "%s", entry->d_name);
        return true;
    }
    return false;
}

}  // namespace

// The pattern is the last part of fileName; the folder before it ("." when there is none) is read.
extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    if (fileName == NULL || findData == NULL) return INVALID_HANDLE_VALUE;
    const std::string path(fileName);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    Search* search = new Search{opendir(folder.c_str()), path.substr(slash == std::string::npos ? 0 : slash + 1)};
    if (search->folder != NULL && NextMatch(search, findData)) return search;
    FindClose(search);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
    Search* search = static_cast<Search*>(findFile);
    if (search == NULL || findFile == INVALID_HANDLE_VALUE || findData == NULL) return FALSE;
    if (NextMatch(search, findData)) return TRUE;
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

extern "C" BOOL WINAPI FindClose(HANDLE findFile) {
    Search* search = static_cast<Search*>(findFile);
    if (search == NULL || findFile == INVALID_HANDLE_VALUE) return FALSE;
    if (search->folder != NULL) closedir(search->folder);
    delete search;
    return TRUE;
}
