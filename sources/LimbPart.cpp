#include "LimbPart.h"

namespace {

const PartFrames FRAMES[] = {
    {1, 2, {{0, 128}, {0, 640}}, 0, 0},
    {2, 2, {{0, 384}, {0, 896}}, 0, 0},
};

}  // namespace

LimbPart::LimbPart() {}

LimbPart::~LimbPart() {}

bool LimbPart::SetKind(int partKind) {
    return SetKindFrom(partKind, 2, FRAMES, sizeof(FRAMES) / sizeof(FRAMES[0]));
}
