// The message box on a real X display: the layer's own dialog, its Korean text drawn with the layer's
// fonts, answered by Enter or ended by a signal while it is up.
#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/DialogEvents.h"
#include "support/Xvfb.h"
#include "user32/LayerDialog.h"
#include "user32/LayerWindow.h"

namespace {

const int kTextId = 0xFFFF;
const UINT kLookNow = 0x8001;  // WM_APP + 1
// "풀스크린으로 변경하지 못했습니다." and "오류~" in code page 949, as the game passes them.
const char kText[] = "\xC7\xAE\xBD\xBA\xC5\xA9\xB8\xB0\xC0\xB8\xB7\xCE \xBA\xAF\xB0\xE6\xC7\xCF\xC1\xF6 "
                     "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.";
const char kCaption[] = "\xBF\xC0\xB7\xF9~";

struct Seen {
    Uint32 shownWindow = 0;  // the SDL id of the last window shown
    std::string title;
    std::string text;
    int inkPixels = 0;
    bool quitAfter = false;
};
Seen g_seen;
bool g_endBySignal = false;

int RememberShown(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        g_seen.shownWindow = event->window.windowID;
    }
    return 0;
}

// Dark pixels of the box's text: none where the text could not be drawn.
int InkIn(SDL_Window* sdl, const SDL_Rect& area) {
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return 0;
    int ink = 0;
    for (int y = area.y; y < area.y + area.h && y < surface->h; ++y) {
        for (int x = area.x; x < area.x + area.w && x < surface->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            Uint8 r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            ink += r < 0x60 && g < 0x60 && b < 0x60;
        }
    }
    SDL_UnlockSurface(surface);
    return ink;
}

// The game's window: it gets a message of the test posted before the box opened, which the box's
// modal loop delivers once the box is up and drawn.
LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kLookNow) {
        HWND box = layer::WindowOfSdlId(g_seen.shownWindow);
        SDL_Window* sdl = layer::SdlWindowOf(box);
        if (sdl == nullptr) return 0;
        g_seen.title = SDL_GetWindowTitle(sdl);
        char text[128];
        GetDlgItemTextA(box, kTextId, text, sizeof(text));
        g_seen.text = text;
        SDL_Rect area{};
        if (layer::DialogControlRect(box, kTextId, &area)) g_seen.inkPixels = InkIn(sdl, area);
        if (g_endBySignal) {
            raise(SIGTERM);
        } else {
            SDL_Event enter = testsupport::AddressedTo(testsupport::DialogKey(SDLK_RETURN), g_seen.shownWindow);
            SDL_PushEvent(&enter);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageBoxX11 : public ::testing::TestWithParam<bool> {};

TEST_P(MessageBoxX11, TheBoxShowsItsKoreanTextUntilEnterOrASignalEndsIt) {
    testsupport::Xvfb x;
    if (!x.Running()) GTEST_SKIP() << "Xvfb cannot start";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(layer::EnsureVideo()) << SDL_GetError();
    alarm(60);  // a box that nothing can end fails the test instead of hanging it
    g_endBySignal = GetParam();
    SDL_AddEventWatch(RememberShown, nullptr);

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = GameProc;
    wc.lpszClassName = "MessageBoxGame";
    RegisterClassExA(&wc);
    HWND game = CreateWindowExA(0, "MessageBoxGame", "ZORVANE", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    ASSERT_NE(game, nullptr);
    PostMessageA(game, kLookNow, 0, 0);

    EXPECT_EQ(MessageBoxA(NULL, kText, kCaption, MB_OK), IDOK);
    alarm(0);
    SDL_DelEventWatch(RememberShown, nullptr);
    EXPECT_EQ(g_seen.title, "오류~");
    EXPECT_EQ(g_seen.text, kText);
    EXPECT_GT(g_seen.inkPixels, 40) << "the text is drawn";
    MSG msg{};
    bool quit = PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE) && msg.message == WM_QUIT;
    EXPECT_EQ(quit, g_endBySignal) << "a signal closes the game's window, whose quit ends the box";
    layer::DestroyLayerWindow(game);
}

INSTANTIATE_TEST_SUITE_P(EndedBy, MessageBoxX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Signal" : "Enter"; });

}  // namespace
