// kernel32: other processes by their id (OpenProcess, GetExitCodeProcess), on kill() and /proc.
#include <windows.h>

#include "kernel32/LayerHandles.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

// The handle holds the process's /proc folder, so that it keeps to that process when its id is
// taken again. No such process: ERROR_INVALID_PARAMETER; one that cannot be looked at: ERROR_ACCESS_DENIED.
extern "C" HANDLE WINAPI OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
    (void)access;  // every handle can only be asked whether its process runs
    (void)inheritHandle;
    if (processId == 0 || processId > INT_MAX || (kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    const std::string folder = "/proc/" + std::to_string(processId);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return NULL;
    }
    return layer::HandleOf(fd);
}

// STILL_ACTIVE while the process runs. The exit code of a process that is not our child is not known
// here: an ended one (a zombie, or gone) gives 0.
extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    const int folder = layer::DescriptorOf(process);
    if (folder < 0 || exitCode == NULL) return FALSE;
    char stat[512];
    ssize_t got = -1;
    int error = 0;
    int fd = openat(folder, "stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        got = read(fd, stat, sizeof(stat));
        if (got < 0) error = errno;
        close(fd);
    }
    if (got < 0 && error != ESRCH && error != ENOENT) return FALSE;
    // The state follows the command name in its parentheses: Z and X are ended.
    const char* name_end = got > 0 ? static_cast<const char*>(memrchr(stat, ')', got)) : NULL;
    const char state = name_end != NULL && name_end + 2 < stat + got ? name_end[2] : 'X';
    *exitCode = state == 'Z' || state == 'X' ? 0 : STILL_ACTIVE;
    return TRUE;
}
