#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CloudCursor.h"
#include "EffectsWorld.h"
#include "GameOverScene.h"

namespace {

// The turn of a drawn sprite, in radians.
float Turned(const SpriteDraw& draw) {
    return std::atan2(draw.transform._12, draw.transform._11);
}

float ScaleOf(const SpriteDraw& draw) {
    return std::hypot(draw.transform._11, draw.transform._12);
}

// Button clouds over the effects' world, with or without a game-over scene, and with the cloud cursor
// on its button or off it as the scene's hover test finds it.
class ButtonCloudTest : public gametest::EffectsWorld {
protected:
    void TearDown() override {
        Leave();
        EffectsWorld::TearDown();
    }
    // The scene as the game enters it, its ten button clouds cleared away again.
    void Enter() {
        textures_.Plant(&cloud_, "gameover.dds");
        scene_ = new GameOverScene();
        scene_->Init();
        app_.DispatchEvents();
        effects_.ClearAll();
    }
    void Leave() {
        if (scene_ == nullptr) return;
        scene_->Release();
        delete scene_;
        scene_ = nullptr;
    }
    // The cursor's hit box centred on the point, then the scene's hover test.
    void PointAt(float x, float y) {
        cursor_.SetPosition(D3DXVECTOR3(x, y, 0));
        cursor_.BoundedSprite::Update();
        scene_->HandleButton();
    }

    CloudCursor cursor_;
    GameOverScene* scene_ = nullptr;
};

TEST_F(ButtonCloudTest, TakesItsTenDrawsInOrder) {
    std::vector<int> r;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        srand(seed);
        r.clear();
        for (int i = 0; i < 11; ++i) r.push_back(rand());
        srand(seed);
        effects_.CreateEffect(EFFECT_BUTTON_CLOUD, D3DXVECTOR3(320, 270, 0), 1.0f, nullptr);
        EXPECT_EQ(rand(), r[10]) << seed;
        EXPECT_EQ(effects_.GetEffect(0)->GetPosition(), D3DXVECTOR3(320 + r[1] % 100 - 50, 270 + r[2] % 30 - 15, 0));
        effects_.ClearAll();
    }
}

TEST_F(ButtonCloudTest, WithoutAGameOverSceneItFadesRisesAndEndsIn04Seconds) {
    effects_.CreateEffect(EFFECT_BUTTON_CLOUD, D3DXVECTOR3(320, 270, 0), 1.0f, nullptr);
    const float y = effects_.GetEffect(0)->GetPosition().y;
    Frame(200);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].color, 0x7fffffffu);  // half of its 0.4 s
    EXPECT_LT(effects_.GetEffect(0)->GetPosition().y, y - 0.2f * 50 + 0.01f);
    Frame(200);
    EXPECT_EQ(LiveEffects(), 0);
}

// Ten seconds in frames of 20 ms: never ends, stays put and opaque, turns at 80 degrees a second and
// pulses between its limits, 0.3 or 0.4 above and 0.1 or 0.2 below that.
TEST_F(ButtonCloudTest, WhileTheButtonIsNotHoveredItPulsesInPlaceAndNeverEnds) {
    Enter();
    PointAt(100, 100);
    ASSERT_FALSE(scene_->IsHovered());
    for (unsigned seed = 1; seed <= 4; ++seed) {
        srand(seed);
        std::vector<int> r;
        for (int i = 0; i < 10; ++i) r.push_back(rand());
        srand(seed);
        const float upper = (r[8] % 2 + 3) * 0.1f;
        const float lower = upper - (r[9] % 2 + 1) * 0.1f;
        const float degrees = r[5] % 2 != 0 ? 80 * 0.02f : -80 * 0.02f;
        effects_.CreateEffect(EFFECT_BUTTON_CLOUD, D3DXVECTOR3(320, 270, 0), 1.0f, nullptr);
        const D3DXVECTOR3 at = effects_.GetEffect(0)->GetPosition();
        float lowest = 10, highest = 0, before = 0;
        for (int frame = 0; frame < 500; ++frame) {
            Frame(20);
            ASSERT_EQ(LiveEffects(), 1) << seed << " " << frame;
            if (Draws().empty() && frame < 100) continue;  // at scale 0 on its way up from below
            ASSERT_EQ(Draws().size(), 1u) << seed << " " << frame;
            const SpriteDraw& cloud = Draws()[0];
            EXPECT_EQ(cloud.color, 0xffffffffu);
            if (frame > 100) {
                EXPECT_NEAR(std::remainder(Turned(cloud) - before - degrees * 3.14f / 180, 2 * M_PI), 0, 1e-3);
            }
            before = Turned(cloud);
            if (frame > 100) {
                lowest = std::min(lowest, ScaleOf(cloud));
                highest = std::max(highest, ScaleOf(cloud));
            }
        }
        EXPECT_EQ(effects_.GetEffect(0)->GetPosition(), at);
        EXPECT_NEAR(highest, upper, 0.02f) << seed;
        EXPECT_NEAR(lowest, lower, 0.02f) << seed;
        effects_.ClearAll();
    }
}

TEST_F(ButtonCloudTest, OnceTheButtonIsHoveredItFadesAndTurnsTwiceAsFastWhenLeft) {
    Enter();
    PointAt(274, 248);  // the button's top left corner
    ASSERT_TRUE(scene_->IsHovered());
    effects_.CreateEffect(EFFECT_BUTTON_CLOUD, D3DXVECTOR3(320, 270, 0), 1.0f, nullptr);
    Frame(200);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].color, 0x7fffffffu);
    Frame(200);
    EXPECT_EQ(LiveEffects(), 0);

    // Fading once, a cloud off the hovered button also takes the pulse step, turning twice.
    effects_.CreateEffect(EFFECT_BUTTON_CLOUD, D3DXVECTOR3(320, 270, 0), 1.0f, nullptr);
    Frame(100);
    const float first = Turned(Draws()[0]);
    PointAt(366, 270);  // just right of the button
    ASSERT_FALSE(scene_->IsHovered());
    Frame(100);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].color, 0x7fffffffu);
    EXPECT_NEAR(std::fabs(std::remainder(Turned(Draws()[0]) - first, 2 * M_PI)), 16 * 3.14f / 180, 1e-3);
}

}  // namespace
