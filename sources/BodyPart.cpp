#include "BodyPart.h"

namespace {

const PartFrames FRAMES[] = {
    {1, 2, {{0, 0}, {0, 512}}, 0, 0},
    {2, 2, {{0, 256}, {0, 768}}, 0, 0},
    {3, 2, {{324, 256}, {324, 768}}, 0, 0},
    {4, 2, {{243, 384}, {243, 896}}, 0, 0},
};

}  // namespace

BodyPart::BodyPart() {}

BodyPart::~BodyPart() {}

bool BodyPart::SetKind(int partKind) {
    return SetKindFrom(partKind, 2, FRAMES, sizeof(FRAMES) / sizeof(FRAMES[0]));
}
