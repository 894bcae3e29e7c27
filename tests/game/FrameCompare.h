#pragma once

// Frames read back from the device, compared.
#include <gtest/gtest.h>

#include "layer/FrameCapture.h"

namespace frames {

// Frames compared pixel for pixel, naming the first pixel that differs.
inline ::testing::AssertionResult Same(const layer::FramePixels& a, const layer::FramePixels& b) {
    if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return ::testing::AssertionFailure() << std::hex << a.At(x, y) << " against " << b.At(x, y) << std::dec
                                                     << " at " << x << ", " << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace frames
