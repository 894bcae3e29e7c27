#pragma once

// A window, a graphics device and a texture manager over a working folder of the test's own, for
// tests that draw and read the presented frame back.
#include <gtest/gtest.h>

#include "GameApp.h"
#include "GraphicsDevice.h"
#include "TextureManager.h"
#include "layer/FrameCapture.h"
#include "support/Desktop.h"
#include "support/TempDir.h"

namespace testsupport {

class DrawingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Create());
        ASSERT_TRUE(graphics_.Init());
        textures_.Init();
    }
    void TearDown() override {
        textures_.Release();
        graphics_.Release();
        EndWindow(app_.GetHWND());
    }
    layer::FramePixels Frame() {
        layer::FramePixels frame;
        EXPECT_TRUE(layer::ReadPresentedFrame(&frame));
        return frame;
    }

    TempDir dir_;
    GameApp app_;
    GraphicsDevice graphics_;
    TextureManager textures_;
};

}  // namespace testsupport
