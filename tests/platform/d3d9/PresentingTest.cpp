#include <gtest/gtest.h>

#include "layer/Presenting.h"

namespace {

TEST(Presenting, FrameFitsTheWindowWithItsAspectKept) {
    const struct {
        int windowWidth, windowHeight;
        int x, y, width, height;
    } cases[] = {
        {640, 480, 0, 0, 640, 480},
        {1280, 960, 0, 0, 1280, 960},
        {1920, 1080, 240, 0, 1440, 1080},  // bars left and right
        {1000, 1000, 0, 125, 1000, 750},   // bars above and below
        {700, 500, 17, 0, 666, 500},       // no whole scale: the width is cut down
        {320, 200, 27, 0, 266, 200},
        {1, 1, 0, 0, 1, 1},
        {0, 480, 0, 0, 0, 0},  // no window area: nothing shows
    };
    for (const auto& c : cases) {
        layer::FitRect fit = layer::FitFrame(640, 480, c.windowWidth, c.windowHeight);
        EXPECT_EQ(fit.x, c.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.y, c.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.width, c.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.height, c.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

// Every window pixel of the picture maps to the frame pixel that Present shows there, and the bars
// to points beyond the frame's edges.
TEST(Presenting, WindowPointsMapToTheFramePixelShownThere) {
    for (auto [width, height] : {std::pair{1920, 1080}, {700, 500}, {1000, 1000}, {320, 200}}) {
        const layer::FitRect fit = layer::FitFrame(640, 480, width, height);
        for (int x = 0; x < width; ++x) {
            int frameX = 0, frameY = 0;
            layer::WindowToFrame(fit, 640, 480, x, fit.y, &frameX, &frameY);
            const bool inside = x >= fit.x && x < fit.x + fit.width;
            if (inside) {
                ASSERT_EQ(frameX, layer::FrameIndexOf(x - fit.x, 640, fit.width)) << width << " at " << x;
            } else {
                ASSERT_TRUE(frameX < 0 || frameX >= 640) << width << " at " << x;
            }
            ASSERT_EQ(frameY, 0);
        }
        int frameX = 0, frameY = 0;
        layer::WindowToFrame(fit, 640, 480, fit.x + fit.width - 1, fit.y + fit.height - 1, &frameX, &frameY);
        EXPECT_EQ(frameX, layer::FrameIndexOf(fit.width - 1, 640, fit.width));
        EXPECT_EQ(frameY, layer::FrameIndexOf(fit.height - 1, 480, fit.height));
        EXPECT_EQ(frameX == 639 && frameY == 479, fit.width >= 640) << width;
        layer::WindowToFrame(fit, 640, 480, fit.x - 1, fit.y - 1, &frameX, &frameY);
        EXPECT_LT(frameX, 0);  // rounded down, not toward zero
        EXPECT_LT(frameY, 0);
    }
}

// Presents at the times given, in ms of a 16 ms refresh: when each frame is shown.
TEST(Presenting, PacerKeepsTheBeatAndStartsAgainWhenFarBehind) {
    const struct {
        int64_t now, due;
    } steps[] = {
        {0, 0},      // the first frame shows at once
        {5, 16},     // early: waits for the next refresh
        {20, 32},
        {40, 48},
        {70, 70},    // a little late: at once, and the beat is kept
        {75, 80},
        {200, 200},  // far behind: at once, and the beat starts again from here
        {201, 216},
    };
    layer::Pacer pacer;
    for (const auto& step : steps) EXPECT_EQ(pacer.Due(step.now, 16), step.due) << "at " << step.now;
}

}  // namespace
