#include "WalkerPart.h"

namespace {

const PartFrames FRAMES[] = {
    {1, 2, {{486, 256}, {648, 256}}, 0, 0},
    {2, 2, {{486, 384}, {648, 384}}, 0, 0},
    {3, 2, {{486, 0}, {648, 0}}, 50, 50},
    {4, 4, {{567, 0}, {729, 0}, {567, 128}, {729, 128}}, 70, 70},
    {5, 2, {{486, 128}, {648, 128}}, 0, 0},
};

}  // namespace

WalkerPart::WalkerPart() {}

WalkerPart::~WalkerPart() {}

bool WalkerPart::SetKind(int partKind) {
    return SetKindFrom(partKind, 4, FRAMES, sizeof(FRAMES) / sizeof(FRAMES[0]));
}
