#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "ClickPuff.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EffectRequestEvent.h"
#include "FrameCompare.h"
#include "GameFixture.h"
#include "PaintedCells.h"
#include "support/DdsWriter.h"
#include "support/TempDir.h"

namespace {

// The effect manager and the click puffs drawing into a window on the fake clock, from pictures of
// the test's own in the working folder.
class EffectDrawing : public gametest::ClockedDrawing {
protected:
    void SetUp() override {
        ClockedDrawing::SetUp();
        effects_.Init();
    }
    void TearDown() override {
        effects_.ClearAll();
        ClockedDrawing::TearDown();
    }
    void Request(int kind, float scale) {
        EffectRequestEvent* request = new EffectRequestEvent();
        request->SetPosition(D3DXVECTOR3(320, 240, 0));
        request->SetScale(scale);
        request->SetEffectKind(kind);
        app_.PostEvent(request, 0);
    }
    void Frame16() {
        gametest::g_now += 16;
        app_.Tick();
        app_.DispatchEvents();
        effects_.Update();
    }
    // The frame of the given slots' effects drawn one after the other.
    layer::FramePixels DrawSlots(std::vector<int> slots) {
        graphics_.BeginFrame();
        for (int slot : slots) effects_.GetEffect(slot)->Draw();
        graphics_.EndFrame();
        return Frame();
    }

    EffectManager effects_;
};

// Effects are drawn from the lowest slot up, whatever their age: a white cloud that takes the slot
// freed by an older one lies under a black cloud asked for before it.
TEST_F(EffectDrawing, EffectsLieOverThoseOfLowerSlots) {
    std::vector<uint32_t> white(512 * 512, 0xffffffff);
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("mouse_cloud.dds"), ddswriter::Argb(512, 512, white)));
    srand(5);
    Request(EFFECT_WHITE_CLOUD, 5);
    for (int frame = 0; frame < 20; frame++) Frame16();
    Request(EFFECT_BLACK_CLOUD, 5);
    while (effects_.GetEffect(0) != nullptr) Frame16();  // the first cloud's 0.6 s
    Request(EFFECT_WHITE_CLOUD, 5);
    for (int frame = 0; frame < 5; frame++) Frame16();
    ASSERT_EQ(effects_.GetEffect(0)->GetKind(), EFFECT_WHITE_CLOUD);
    ASSERT_EQ(effects_.GetEffect(1)->GetKind(), EFFECT_BLACK_CLOUD);

    graphics_.BeginFrame();
    effects_.Draw();
    graphics_.EndFrame();
    layer::FramePixels drawn = Frame();
    EXPECT_TRUE(frames::Same(drawn, DrawSlots({0, 1})));
    EXPECT_FALSE(frames::Same(drawn, DrawSlots({1, 0}))) << "the two clouds overlap";
}

// A launched puff shows the cell of "cloud.dds" that its draw n of 1 to 6 names, in a grid of
// 131-pixel cells three to a row: (131, 0), (262, 0), (0, 131), (131, 131), (262, 131), (0, 262).
TEST_F(EffectDrawing, APuffShowsTheCloudCellOfItsDraw) {
    ASSERT_TRUE(painted::Paint(testsupport::BinaryDir() + "/data/cloud.dds", dir_.File("cloud.dds"),
                               painted::Grid(3, 3, 131, 131)));
    const struct {
        int n;
        int left, top;
    } cells[] = {{1, 131, 0}, {2, 262, 0}, {3, 0, 131}, {4, 131, 131}, {5, 262, 131}, {6, 0, 262}};
    for (const auto& c : cells) {
        unsigned seed = 1;
        for (;; seed++) {
            srand(seed);
            if (rand() % 6 + 1 == c.n) break;
        }
        srand(seed);
        ClickPuff puff;
        puff.SetPosition(D3DXVECTOR3(320, 240, 0));
        puff.Init();
        puff.SetColor(0xffffffff);  // opaque, so that the cell's own colour is read back
        graphics_.BeginFrame();
        puff.Draw();
        graphics_.EndFrame();
        layer::FramePixels frame = Frame();
        for (int cell = 0; cell < 9; cell++) {
            int seen = 0;
            for (uint32_t pixel : frame.argb) seen += pixel == painted::Colour(cell);
            const bool its = cell == painted::GridIndex(3, 131, 131, c.left, c.top);
            if (its) {
                EXPECT_GT(seen, 40) << "n " << c.n;
            } else {
                EXPECT_EQ(seen, 0) << "n " << c.n << ", cell " << cell;
            }
        }
    }
}

}  // namespace
