#include "CloudFrames.h"

namespace {

// Frames 2 and 3 share the column at x 89.
const int FRAMES[CloudFrames::COUNT][4] = {
    {0, 0, 194, 169},
    {194, 0, 148, 135},
    {0, 169, 90, 91},
    {89, 169, 122, 152},
};

}  // namespace

void CloudFrames::SetSource(Rect* source, int frame) {
    if (frame < 0 || frame >= COUNT) return;
    source->Set(FRAMES[frame][0], FRAMES[frame][1], FRAMES[frame][2], FRAMES[frame][3]);
}
