#include "HeadPart.h"

namespace {

const PartFrames FRAMES[] = {
    {1, 2, {{81, 0}, {81, 512}}, 32, 32},
    {2, 2, {{81, 256}, {81, 768}}, 32, 32},
};

}  // namespace

HeadPart::HeadPart() {}

HeadPart::~HeadPart() {}

bool HeadPart::SetKind(int partKind) {
    return SetKindFrom(partKind, 2, FRAMES, sizeof(FRAMES) / sizeof(FRAMES[0]));
}
