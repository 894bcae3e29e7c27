#pragma once

// Keyboard and mouse input pushed into SDL's queue as the system would send it, for the layer's own
// tests; the layer follows pushed events like real ones. Focus, a window to receive the input and the
// message pump are SDL-free, in Desktop.h.
#include <SDL.h>
#include <windows.h>

#include "support/Desktop.h"
#include "user32/LayerWindow.h"

namespace testsupport {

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

}  // namespace testsupport
