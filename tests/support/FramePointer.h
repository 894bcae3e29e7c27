#pragma once

// The system pointer put on a pixel of the game's 640 by 480 frame, wherever the window shows it (the
// frame is fitted to the window with its aspect kept); the cloud cursor reads it back as that pixel.
#include <SDL.h>
#include <math.h>
#include <windows.h>

#include <algorithm>

#include "user32/LayerWindow.h"

namespace testsupport {

inline void PointAtFramePixel(HWND window, int x, int y) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    float scale = std::min(width / 640.0f, height / 480.0f);
    float left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
    SDL_WarpMouseInWindow(sdl, int(ceilf(left + x * scale)), int(ceilf(top + y * scale)));
}

}  // namespace testsupport
