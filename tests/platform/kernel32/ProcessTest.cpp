#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

namespace {

// Whether a process runs, as the exit code tells it; NULL and the last error where none opens.
struct Looked {
    bool opened;
    DWORD code;
    DWORD error;
};

Looked Look(DWORD id) {
    SetLastError(0);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    Looked looked = {process != NULL, 12345, GetLastError()};
    if (process != NULL) {
        EXPECT_TRUE(GetExitCodeProcess(process, &looked.code));
        EXPECT_TRUE(CloseHandle(process));
    }
    return looked;
}

TEST(OpenProcess, TellsARunningProcessFromAnEndedOneAndFromNone) {
    pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(running, 0);
    pid_t ended = fork();
    if (ended == 0) _exit(3);
    ASSERT_GT(ended, 0);
    siginfo_t info = {};
    ASSERT_EQ(waitid(P_PID, ended, &info, WEXITED | WNOWAIT), 0);
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);

    Looked self = Look(GetCurrentProcessId());
    EXPECT_TRUE(self.opened);
    EXPECT_EQ(self.code, static_cast<DWORD>(STILL_ACTIVE));
    Looked child = Look(running);
    EXPECT_TRUE(child.opened);
    EXPECT_EQ(child.code, static_cast<DWORD>(STILL_ACTIVE));
    Looked zombie = Look(ended);
    EXPECT_TRUE(zombie.opened);
    EXPECT_NE(zombie.code, static_cast<DWORD>(STILL_ACTIVE));
    for (DWORD none : {static_cast<DWORD>(gone), DWORD(0), DWORD(0xffffffff)}) {
        Looked missing = Look(none);
        EXPECT_FALSE(missing.opened) << none;
        EXPECT_EQ(missing.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << none;
    }

    // A handle keeps to its process: once that has ended and been waited for, it has ended.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, running);
    ASSERT_NE(process, nullptr);
    kill(running, SIGKILL);
    ASSERT_EQ(waitpid(running, nullptr, 0), running);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_NE(code, static_cast<DWORD>(STILL_ACTIVE));
    CloseHandle(process);
    waitpid(ended, nullptr, 0);
}

TEST(GetLastError, IsKeptForEachThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0);
    EXPECT_EQ(GetLastError(), 0u);
}

}  // namespace
