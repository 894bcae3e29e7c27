#pragma once

// The system pointer put on a pixel of the game's 640 by 480 frame, wherever the window shows it (the
// frame is fitted to the window with its aspect kept); the cloud cursor reads it back as that pixel.
#include <math.h>
#include <windows.h>

#include <algorithm>

#include "support/Desktop.h"

namespace testsupport {

inline void PointAtFramePixel(HWND window, int x, int y) {
    int width = 0, height = 0;
    WindowSize(window, &width, &height);
    float scale = std::min(width / 640.0f, height / 480.0f);
    float left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
    MovePointer(window, int(ceilf(left + x * scale)), int(ceilf(top + y * scale)));
}

}  // namespace testsupport
