#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>
#include <unistd.h>

#include <vector>

#include "user32/LayerWindow.h"

namespace {

struct Seen {
    HWND window;
    UINT message;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message});
    if (message == WM_DESTROY) {
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSEXA ClassNamed(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = name;
    return wc;
}

// Takes every message waiting now (the SDL events included), dispatching each; returns them.
std::vector<MSG> DrainMessages() {
    std::vector<MSG> taken;
    MSG msg{};
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        taken.push_back(msg);
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
    return taken;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(layer::EnsureVideo());
        g_seen.clear();
    }
    HWND MakePopup(const char* className) {
        WNDCLASSEXA wc = ClassNamed(className);
        EXPECT_NE(RegisterClassExA(&wc), 0);
        return CreateWindowExA(0, className, "ZORVANE", WS_POPUP, 0, 0, 640, 480, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
    }
};

TEST_F(WindowTest, ClassNamesIgnoreCaseAndRegisterOnce) {
    WNDCLASSEXA wc = ClassNamed("Zorvane");
    ASSERT_NE(RegisterClassExA(&wc), 0);
    WNDCLASSEXA again = ClassNamed("ZORVANE");
    EXPECT_EQ(RegisterClassExA(&again), 0);
    HWND window = CreateWindowExA(0, "zORVANe", "ZORVANE", WS_POPUP, 0, 0, 640, 480, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Nobody", "x", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL), nullptr);
}

TEST_F(WindowTest, ClassWithWrongSizeIsRefused) {
    WNDCLASSEXA wc = ClassNamed("WrongSize");
    wc.cbSize = sizeof(WNDCLASSEXA) - 1;
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "WrongSize", "x", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL), nullptr);
}

TEST_F(WindowTest, PopupIsBorderlessHiddenUntilShownAndPaintedOnce) {
    HWND window = MakePopup("Popup");
    SDL_Window* sdl = layer::SdlWindowOf(window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(layer::WindowOfSdlId(SDL_GetWindowID(sdl)), window);
    Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_SHOWN, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_TRUE(UpdateWindow(window));
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_PAINT));
}

TEST_F(WindowTest, CloseDestroysThenQuitEndsTheLoop) {
    HWND window = MakePopup("Closing");
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    std::vector<MSG> taken = DrainMessages();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(taken[1].wParam, 7u);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(layer::SdlWindowOf(window), nullptr);
    // The window is gone: messages to it are refused and a stale dispatch reaches nothing.
    EXPECT_FALSE(PostMessageA(window, WM_CLOSE, 0, 0));
    MSG stale{};
    stale.hwnd = window;
    stale.message = WM_CLOSE;
    EXPECT_EQ(DispatchMessageA(&stale), 0);
    EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(WindowTest, QuitWaitsBehindPostedMessagesAndStaysUntilRemoved) {
    HWND window = MakePopup("Queue");
    PostQuitMessage(3);
    PostMessageA(window, WM_NULL, 1, 0);
    PostMessageA(NULL, WM_NULL, 2, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    }
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, FiltersSelectByWindowAndRange) {
    HWND a = MakePopup("FilterA");
    HWND b = CreateWindowExA(0, "FilterA", "b", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    PostMessageA(a, WM_PAINT, 0, 0);
    PostMessageA(b, WM_CLOSE, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, b);
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_CLOSE, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, SdlQuitAndCloseRequestBecomeOneCloseForTheGameWindow) {
    HWND game = MakePopup("Game");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(layer::SdlWindowOf(game));
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<MSG> taken = DrainMessages();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].hwnd, game);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_QUIT));
}

struct HookLog {
    std::vector<Uint32> types;
};

void LogHook(HWND, const SDL_Event* event, void* context) {
    static_cast<HookLog*>(context)->types.push_back(event->type);
}

TEST_F(WindowTest, HookedWindowTakesItsOwnEventsAndQuitStillGoesToTheGame) {
    HWND game = MakePopup("HookGame");
    HWND drawn = CreateWindowExA(0, "HookGame", "dialog", WS_POPUP | WS_CAPTION, 10, 10, 100, 50, NULL, NULL,
                                 NULL, NULL);
    HookLog log;
    ASSERT_TRUE(layer::SetSdlEventHook(drawn, LogHook, &log));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(layer::SdlWindowOf(drawn));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = close.window.windowID;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&close);
    SDL_PushEvent(&key);
    SDL_PushEvent(&quit);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, game);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(log.types, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_KEYDOWN}));
    EXPECT_FALSE(layer::SetSdlEventHook(NULL, LogHook, &log));
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildrenAfterIt) {
    HWND parent = MakePopup("Parent");
    HWND child = CreateWindowExA(0, "Parent", "", WS_CHILD | WS_VISIBLE, 1, 2, 3, 4, parent,
                                 reinterpret_cast<HMENU>(1002), NULL, NULL);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(layer::SdlWindowOf(child), nullptr);
    EXPECT_EQ(layer::ParentOf(child), parent);
    EXPECT_EQ(layer::ChildIdOf(child), 1002);
    EXPECT_EQ(CreateWindowExA(0, "Parent", "", WS_CHILD, 0, 0, 1, 1, NULL, NULL, NULL, NULL), nullptr);
    PostMessageA(child, WM_NULL, 0, 0);
    ASSERT_TRUE(layer::DestroyLayerWindow(parent));
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[g_seen.size() - 2].window, parent);
    EXPECT_EQ(g_seen.back().window, child);
    EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(layer::ParentOf(child), nullptr);
    EXPECT_FALSE(layer::DestroyLayerWindow(child));
    MSG msg{};
    // Only the quit message remains: the child's posted message went with it.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// A signal reaches the message loop also when no display was opened and no window exists: the
// pump starts SDL's events itself, and with no window to close the quit message is posted.
void TakeQuitAfterSignal(int signal) {
    MSG msg{};
    PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
    raise(signal);
    for (int tries = 0; tries < 100; ++tries) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) _exit(0);
        SDL_Delay(10);
    }
    _exit(3);
}

// As above, with SDL's queue full of input still to be taken when the signal comes: SDL cannot queue
// its quit, and the message loop ends all the same once the input has been taken.
void TakeQuitAfterSignalBehindAFullQueue(int signal) {
    MSG msg{};
    PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
    SDL_Event input{};
    input.type = SDL_USEREVENT;
    int queued = 0;
    while (SDL_PushEvent(&input) == 1) ++queued;
    if (queued < 1000) _exit(4);  // the queue did not fill
    raise(signal);
    for (int tries = 0; tries < 100; ++tries) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) _exit(0);
        SDL_Delay(10);
    }
    _exit(3);
}

TEST(WindowSignals, SignalWithoutAnyWindowEndsTheMessageLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, in which SDL was never started
    for (int signal : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(TakeQuitAfterSignal(signal), ::testing::ExitedWithCode(0), "") << signal;
        EXPECT_EXIT(TakeQuitAfterSignalBehindAFullQueue(signal), ::testing::ExitedWithCode(0), "") << signal;
    }
}

}  // namespace
