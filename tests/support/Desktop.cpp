// The desktop of the game's tests, on SDL through the layer's own helpers.
#include "support/Desktop.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "dinput8/KeyMap.h"
#include "dmusic/DirectMusicClasses.h"
#include "support/DialogEvents.h"
#include "support/InputEvents.h"
#include "user32/LayerWindow.h"

namespace testsupport {

namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

SDL_Event EventOf(const DialogStep& step) {
    switch (step.kind) {
    case DialogStep::ENTER: return DialogKey(SDLK_RETURN);
    case DialogStep::ESCAPE: return DialogKey(SDLK_ESCAPE);
    case DialogStep::TEXT: return DialogText(step.text.c_str());
    default: return DialogCloseBox();
    }
}

}  // namespace

HWND MakeShownWindow(const char* className, int x, int y, int width, int height) {
    if (!layer::EnsureVideo()) return NULL;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = className;
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, className, "ZORVANE", WS_POPUP, x, y, width, height, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    if (window != NULL) ShowWindow(window, SW_SHOW);
    return window;
}

void PushDikKey(int dik, bool down) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const SDL_Scancode scancode = static_cast<SDL_Scancode>(code);
        if (layer::DikFromScancode(scancode) == dik) {
            PushKey(scancode, down);
            return;
        }
    }
    ADD_FAILURE() << "no key sends DirectInput code " << dik;
}

void PushDiButton(int button, bool down) {
    const Uint8 sdl[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    ASSERT_TRUE(button >= 0 && button < 3) << button;
    PushMouseButton(sdl[button], down);
}

void PushFocus(HWND window, bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SdlIdOf(window);
    SDL_PushEvent(&event);
}

void PushCloseBox(HWND window) {
    SDL_Event event = AddressedTo(DialogCloseBox(), SdlIdOf(window));
    SDL_PushEvent(&event);
}

void PushQuitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void MovePointer(HWND window, int x, int y) {
    SDL_WarpMouseInWindow(layer::SdlWindowOf(window), x, y);
}

void ResizeWindow(HWND window, int width, int height) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowSize(sdl, width, height);
}

void WindowSize(HWND window, int* width, int* height) {
    SDL_GetWindowSize(layer::SdlWindowOf(window), width, height);
}

void PumpMessages() {
    MSG msg{};
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
}

void EndWindow(HWND window) {
    if (!WindowOnDesktop(window)) return;
    PushCloseBox(window);
    PumpMessages();
}

DialogStep PressEnter() {
    return DialogStep{DialogStep::ENTER, ""};
}

DialogStep PressEscape() {
    return DialogStep{DialogStep::ESCAPE, ""};
}

DialogStep TypeText(const char* utf8) {
    return DialogStep{DialogStep::TEXT, utf8};
}

DialogStep ClickCloseBox() {
    return DialogStep{DialogStep::CLOSE_BOX, ""};
}

// Sees every window that SDL shows, from whichever thread shows it.
struct DialogAnswer::Watch {
    static int SDLCALL Shown(void* self, SDL_Event* event) {
        Watch* w = static_cast<Watch*>(self);
        if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
        if (event->window.windowID == w->own || event->window.windowID == w->last) return 0;
        w->last = event->window.windowID;
        w->answered++;
        for (const DialogStep& step : w->steps) {
            SDL_Event input = AddressedTo(EventOf(step), event->window.windowID);
            SDL_PushEvent(&input);
        }
        return 0;
    }

    Uint32 own;
    Uint32 last;
    std::vector<DialogStep> steps;
    int answered;
};

DialogAnswer::DialogAnswer(HWND own, std::vector<DialogStep> steps)
    : watch_(new Watch{own != NULL ? SdlIdOf(own) : 0, 0, steps, 0}) {
    SDL_AddEventWatch(Watch::Shown, watch_);
}

DialogAnswer::~DialogAnswer() {
    SDL_DelEventWatch(Watch::Shown, watch_);
    delete watch_;
}

int DialogAnswer::Answered() const {
    return watch_->answered;
}

bool ViewWindow(HWND window, WindowView* view) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    if (sdl == nullptr) return false;
    SDL_GetWindowPosition(sdl, &view->x, &view->y);
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    view->coversDisplay = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    view->borderless = (flags & SDL_WINDOW_BORDERLESS) != 0;
    view->shown = (flags & SDL_WINDOW_SHOWN) != 0;
    view->title = SDL_GetWindowTitle(sdl);
    return true;
}

bool WindowOnDesktop(HWND window) {
    return layer::SdlWindowOf(window) != nullptr;
}

// The device opens on a thread of its own; what the game asked meanwhile is done once it is open.
bool AudioOpen() {
    layer::WaitForAudioDevice();
    return Mix_QuerySpec(NULL, NULL, NULL) != 0;
}

bool MusicPlaying() {
    layer::WaitForAudioDevice();
    return Mix_PlayingMusic() != 0;
}

int EffectsPlaying() {
    layer::WaitForAudioDevice();
    return Mix_Playing(-1);
}

}  // namespace testsupport
