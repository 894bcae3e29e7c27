// Layer helper: how a Direct3D device's frame is shown on its window (fitted, aspect kept, paced),
// shared by d3d9's Present and user32's cursor co-ordinates, and the switches a benchmark turns.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace layer {

// Where a frame of frameWidth x frameHeight pixels shows in a window: as large as fits with its
// aspect kept, centred, the rest black.
struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
FitRect FitFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// The frame pixel that shows at window pixel (x, y) (beyond the frame's edges on the black bars).
void WindowToFrame(const FitRect& fit, int frameWidth, int frameHeight, int x, int y, int* frameX, int* frameY);
// The frame column (or row) that window column (or row) i of the picture shows, for i in [0, shown).
inline int FrameIndexOf(int i, int frameSize, int shown) {
    return int(int64_t(i) * frameSize / shown);
}

// The size of the back buffer that a Direct3D device presents to this window; false when none does.
bool PresentedFrameSize(SDL_Window* window, int* width, int* height);

// Present waits for the display's next refresh (on by default; ZV_PACING=off in the environment
// turns it off for the whole run). Benchmarks turn it off to measure drawing alone.
void SetPacing(bool on);
bool Pacing();

// How many threads share the bands of every frame (0: as suits the machine, at most 4 and no more than
// the process's CPUs, for frames whose measured work is worth sharing); the bytes of a frame are the
// same either way.
void SetDrawingThreads(int threads);

// The refresh pacing of one device, on a clock in nanoseconds: the moment that a frame presented at
// now is shown, which Present waits for. A frame on time keeps the beat; a frame late by more
// than a whole period starts it again from now.
class Pacer {
public:
    int64_t Due(int64_t now, int64_t period);

private:
    int64_t next_ = -1;
};

}  // namespace layer
