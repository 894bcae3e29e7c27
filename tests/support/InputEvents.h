#pragma once

// Keyboard, mouse and focus input pushed into SDL's queue as the system would send it, and a shown
// game-sized window to receive it. The layer follows pushed events like real ones.
#include <SDL.h>
#include <windows.h>

#include "user32/LayerWindow.h"

namespace testsupport {

inline LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A shown pop-up window, by default 640 by 480 at the top-left corner like the game's.
inline HWND MakeShownWindow(const char* className = "InputTestWindow", int x = 0, int y = 0, int width = 640,
                            int height = 480) {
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

inline Uint32 SdlIdOf(HWND window) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    return sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
}

inline void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

// Puts the pointer on a point of the window, in window pixels, as the player moving the mouse would.
inline void MovePointer(HWND window, int x, int y) {
    SDL_WarpMouseInWindow(layer::SdlWindowOf(window), x, y);
}

// Takes the window out of full screen and gives it a new size, as a window manager may.
inline void ResizeWindow(HWND window, int width, int height) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowSize(sdl, width, height);
}

// The window's size in window pixels.
inline void WindowSize(HWND window, int* width, int* height) {
    SDL_GetWindowSize(layer::SdlWindowOf(window), width, height);
}

inline void PushMouseMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

inline void PushMouseButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

inline void PushWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

inline void PushFocus(HWND window, bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SdlIdOf(window);
    SDL_PushEvent(&event);
}

// Lets user32 take what is waiting in SDL's queue, as the game's message loop does.
inline void PumpMessages() {
    MSG msg{};
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
}

}  // namespace testsupport
