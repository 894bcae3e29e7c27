// The dialog on a real X display: a second window beside the game's, on top, taking the X keyboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/DialogWatchdog.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/Xvfb.h"
#include "user32/LayerWindow.h"

// Last: the X11 headers behind it define names such as None.
#include <SDL_syswm.h>

namespace {

const int kName = 1000;

struct Seen {
    std::string name;
    bool cancelled = false;
    bool separateWindow = false;
    bool onTop = false;
};
Seen g_seen;
HWND g_owner = NULL;
std::atomic<Uint32> g_dialogWindow{0};  // the SDL id of the dialog, once it is made

INT_PTR CALLBACK TypedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SDL_Window* sdl = layer::SdlWindowOf(dialog);
        g_dialogWindow = SDL_GetWindowID(sdl);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdl, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) return TRUE;
        g_seen.separateWindow = sdl != layer::SdlWindowOf(g_owner);
        // Keys of the keyboard map only: xdotool types other characters on a key it maps for the moment,
        // and SDL may read that press after the mapping has gone (Korean is injected in DialogTest).
        std::string command =
            "(xdotool search --sync --onlyvisible --name 'Ranking!' windowfocus --sync %1 mousemove --window %1 20 20;"
            " sleep 0.5;"
            " xdotool type --delay 100 'kim'; sleep 0.3; xdotool key Return) >/dev/null 2>&1 &";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "the typing could not be started";
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        char name[64];
        GetDlgItemTextA(dialog, kName, name, sizeof(name));
        g_seen.name = name;
        g_seen.cancelled = LOWORD(wParam) == IDCANCEL;
        g_seen.onTop = (SDL_GetWindowFlags(layer::SdlWindowOf(dialog)) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DialogX11, ASecondWindowOnTopTakesTheTypingAndEnter) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    testsupport::Xvfb x;
    if (!x.Running()) GTEST_SKIP() << "Xvfb cannot start";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(layer::EnsureVideo()) << SDL_GetError();

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "DialogX11Owner";
    RegisterClassExA(&wc);
    g_owner = CreateWindowExA(0, "DialogX11Owner", "ZORVANE", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL,
                              GetModuleHandleA(NULL), NULL);
    ASSERT_NE(g_owner, nullptr);

    g_dialogWindow = 0;
    const SDL_TimerID watchdog = SDL_AddTimer(20000, testsupport::CloseTheDialogWhenDue, &g_dialogWindow);
    ASSERT_NE(watchdog, 0) << SDL_GetError();
    DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(131), g_owner, TypedProc, 0);
    SDL_RemoveTimer(watchdog);
    EXPECT_TRUE(g_seen.separateWindow);
    EXPECT_TRUE(g_seen.onTop);
    EXPECT_FALSE(g_seen.cancelled);
    EXPECT_EQ(g_seen.name, "kim");
    layer::DestroyLayerWindow(g_owner);
}

// Runs the program that opens a hundred dialogs, each closed from outside (OK and Enter in turn), on
// a private X server of this screen size, with or without a window manager; its exit status (-1 when
// it has not ended within 840 s) and what it printed.
int RunDialogLoop(const char* screen, bool windowManager, std::string* printed) {
    testsupport::Xvfb x(screen);
    if (!x.Running()) return -2;
    std::unique_ptr<testsupport::WindowManager> manager;
    if (windowManager) {
        manager = std::make_unique<testsupport::WindowManager>();
        if (!manager->Running()) return -3;
    }
    testsupport::TempDir dir;
    const std::string program = testsupport::BinaryDir() + "/zv_dialog_loop";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Windows without SDL's OpenGL framebuffer: a software OpenGL context a dialog costs seconds
        // under the sanitizers.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        if (freopen("loop.out", "w", stdout) == nullptr || freopen("loop.err", "w", stderr) == nullptr) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid <= 0) return -4;
    int status = -1;
    for (int waited = 0; waited < 16800 && status == -1; ++waited) {
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        usleep(50000);
    }
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    *printed = testsupport::ReadWholeFile(dir.File("loop.out")) + testsupport::ReadWholeFile(dir.File("loop.err"));
    return status;
}

// A hundred dialogs in one process: every one ends, and so does the program, with status 0.
TEST(DialogX11, AHundredDialogsOpenAndCloseWithoutAWindowManager) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    std::string printed;
    const int status = RunDialogLoop("640x480x24", false, &printed);
    if (status == -2) GTEST_SKIP() << "Xvfb cannot start";
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "dialogs ended: 100\n") << printed;
}

TEST(DialogX11, AHundredDialogsOpenAndCloseUnderAWindowManager) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    std::string printed;
    const int status = RunDialogLoop("1024x768x24", true, &printed);
    if (status == -2) GTEST_SKIP() << "Xvfb cannot start";
    ASSERT_NE(status, -3) << "openbox cannot start";
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "dialogs ended: 100\n") << printed;
}

}  // namespace
