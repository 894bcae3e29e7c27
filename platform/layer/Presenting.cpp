// Layer helper: the fit of a frame to its window, the pacing of presents and the drawing switches.
#include "layer/Presenting.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "d3d9/Compositor.h"

namespace layer {
namespace {

int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0)) --q;
    return q;
}

std::atomic<int> g_pacing{-1};  // -1: not yet read from the environment

}  // namespace

FitRect FitFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    FitRect fit;
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return fit;
    if (int64_t(windowWidth) * frameHeight <= int64_t(windowHeight) * frameWidth) {
        fit.width = windowWidth;  // as wide as the window, bars above and below
        fit.height = int(int64_t(frameHeight) * windowWidth / frameWidth);
    } else {
        fit.height = windowHeight;
        fit.width = int(int64_t(frameWidth) * windowHeight / frameHeight);
    }
    if (fit.width < 1) fit.width = 1;
    if (fit.height < 1) fit.height = 1;
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

void WindowToFrame(const FitRect& fit, int frameWidth, int frameHeight, int x, int y, int* frameX, int* frameY) {
    if (fit.width <= 0 || fit.height <= 0) {
        *frameX = x;
        *frameY = y;
        return;
    }
    *frameX = int(FloorDiv(int64_t(x - fit.x) * frameWidth, fit.width));
    *frameY = int(FloorDiv(int64_t(y - fit.y) * frameHeight, fit.height));
}

void SetPacing(bool on) {
    g_pacing = on ? 1 : 0;
}

bool Pacing() {
    if (g_pacing < 0) {
        const char* value = std::getenv("ZV_PACING");
        g_pacing = value != nullptr && (std::strcmp(value, "off") == 0 || std::strcmp(value, "0") == 0) ? 0 : 1;
    }
    return g_pacing != 0;
}

void SetDrawingThreads(int threads) {
    Compositor::SetThreads(threads);
}

int64_t Pacer::Due(int64_t now, int64_t period) {
    if (next_ < 0 || now - next_ >= period) next_ = now;  // the first frame, or one far behind
    const int64_t due = next_ > now ? next_ : now;
    next_ += period;
    return due;
}

}  // namespace layer
