#include "PivotLimbPart.h"

namespace {

const PartFrames FRAMES[] = {
    {1, 2, {{162, 0}, {162, 512}}, 0, 0},
    {2, 2, {{162, 256}, {162, 768}}, 0, 0},
    {3, 2, {{405, 0}, {405, 128}}, 0, 0},
    {4, 2, {{324, 0}, {324, 512}}, 0, 0},
};

}  // namespace

PivotLimbPart::PivotLimbPart() {}

PivotLimbPart::~PivotLimbPart() {}

bool PivotLimbPart::SetKind(int partKind) {
    return SetKindFrom(partKind, 2, FRAMES, sizeof(FRAMES) / sizeof(FRAMES[0]));
}
