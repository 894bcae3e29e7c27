#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectsWorld.h"
#include "TurtleTouchedEvent.h"

namespace {

using gametest::EffectsWorld;

// The four cloud pictures of "mouse_cloud.dds": left, top, width, height.
const int kCloudFrames[4][4] = {{0, 0, 194, 169}, {194, 0, 148, 135}, {0, 169, 90, 91}, {89, 169, 122, 152}};

bool IsCloudFrame(const RECT& source, int frame) {
    const int* f = kCloudFrames[frame];
    return source.left == f[0] && source.top == f[1] && source.right == f[0] + f[2] && source.bottom == f[1] + f[3];
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The centre of a drawn image that is not rotated.
D3DXVECTOR3 Centre(const SpriteDraw& draw) {
    const float s = draw.Scale();
    const D3DXVECTOR2 corner = draw.Corner();
    return D3DXVECTOR3(corner.x + (draw.source.right - draw.source.left) * s * 0.5f,
                       corner.y + (draw.source.bottom - draw.source.top) * s * 0.5f, 0);
}

// The first values of the seeded generator, which is then seeded again.
std::vector<int> RandomValues(unsigned seed, int count) {
    srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(rand());
    srand(seed);
    return values;
}

using EffectManagerTest = EffectsWorld;

TEST_F(EffectManagerTest, KindsOutsideTheTableMakeNothingAndTakeNoSlot) {
    Sprite target;
    for (int kind : {0, 2, 8, -1, -7, 100}) {
        effects_.CreateEffect(kind, D3DXVECTOR3(10, 10, 0), 0.5f, &target);
        EXPECT_EQ(LiveEffects(), 0) << kind;
    }
    TurtleTouchedEvent other;
    effects_.OnEvent(&other);
    EXPECT_EQ(LiveEffects(), 0);

    const int kinds[] = {EFFECT_WHITE_CLOUD, EFFECT_FOLLOWER, EFFECT_PUNG, EFFECT_FIRE, EFFECT_BLACK_CLOUD,
                         EFFECT_BUTTON_CLOUD};
    for (int kind : kinds) {
        effects_.CreateEffect(kind, D3DXVECTOR3(10, 10, 0), 0.5f, kind == EFFECT_FOLLOWER ? &target : nullptr);
    }
    for (int slot = 0; slot < 6; ++slot) {
        Effect* effect = effects_.GetEffect(slot);
        ASSERT_NE(effect, nullptr) << slot;
        EXPECT_EQ(effect->GetKind(), kinds[slot]);
        EXPECT_EQ(effect->GetTarget(), kinds[slot] == EFFECT_FOLLOWER ? &target : nullptr);
    }
    EXPECT_EQ(effects_.GetEffect(-1), nullptr);
    EXPECT_EQ(effects_.GetEffect(EFFECT_SLOTS), nullptr);
}

TEST_F(EffectManagerTest, FullPoolDropsTheRequestAndTheSlotThatEndsIsTakenNext) {
    Sprite high;
    Sprite falling;
    for (int i = 0; i < EFFECT_SLOTS; ++i) Request(EFFECT_FOLLOWER, D3DXVECTOR3(0, 0, 0), 0.5f, i == 3 ? &falling : &high);
    Frame(10);
    ASSERT_EQ(LiveEffects(), EFFECT_SLOTS);

    Request(EFFECT_PUNG, D3DXVECTOR3(0, 0, 0), 0.5f);
    Frame(10);
    EXPECT_EQ(LiveEffects(), EFFECT_SLOTS);
    for (int i = 0; i < EFFECT_SLOTS; ++i) ASSERT_EQ(effects_.GetEffect(i)->GetKind(), EFFECT_FOLLOWER) << i;

    falling.SetPosition(D3DXVECTOR3(0, 431, 0));
    Frame(10);
    EXPECT_EQ(effects_.GetEffect(3), nullptr);
    Frame(10);  // the dropped request is gone for good
    EXPECT_EQ(LiveEffects(), EFFECT_SLOTS - 1);

    Request(EFFECT_PUNG, D3DXVECTOR3(0, 0, 0), 0.5f);
    Frame(10);
    ASSERT_NE(effects_.GetEffect(3), nullptr);
    EXPECT_EQ(effects_.GetEffect(3)->GetKind(), EFFECT_PUNG);

    effects_.ClearAll();
    EXPECT_EQ(LiveEffects(), 0);
    effects_.ClearAll();
    effects_.CreateEffect(EFFECT_FIRE, D3DXVECTOR3(0, 0, 0), 1.0f, nullptr);
    ASSERT_NE(effects_.GetEffect(0), nullptr);
    EXPECT_EQ(effects_.GetEffect(0)->GetKind(), EFFECT_FIRE);
}

TEST_F(EffectManagerTest, EachKindTakesItsRandomDrawsAndNoMore) {
    Sprite target;
    const struct {
        int kind;
        int draws;
    } cases[] = {{EFFECT_WHITE_CLOUD, 6}, {EFFECT_BLACK_CLOUD, 6}, {EFFECT_FIRE, 1}, {EFFECT_PUNG, 0},
                 {EFFECT_FOLLOWER, 24}, {EFFECT_BUTTON_CLOUD, 10}};
    for (const auto& c : cases) {
        std::vector<int> values = RandomValues(9, 30);
        effects_.CreateEffect(c.kind, D3DXVECTOR3(0, 0, 0), 0.5f, &target);
        EXPECT_EQ(rand(), values[c.draws]) << c.kind;
        effects_.ClearAll();
    }
}

// The draws in order: frame, x, y, starting scale, spin, angle.
TEST_F(EffectManagerTest, CloudTakesFrameOffsetScaleSpinAndAngleInThatOrder) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::vector<int> r = RandomValues(seed, 6);
        effects_.CreateEffect(EFFECT_WHITE_CLOUD, D3DXVECTOR3(100, 200, 0), 0.5f, nullptr);
        Effect* cloud = effects_.GetEffect(0);
        EXPECT_EQ(cloud->GetPosition(), D3DXVECTOR3(100 + r[1] % 30 - 15, 200 + r[2] % 30 - 15, 0)) << seed;

        Frame(100);
        ASSERT_EQ(Draws().size(), 1u) << seed;
        const SpriteDraw& draw = Draws()[0];
        EXPECT_EQ(draw.texture, &mouseCloud_);
        EXPECT_TRUE(IsCloudFrame(draw.source, r[0] % 4)) << seed;
        const float scale = 0.5f * (r[3] % 2) * 0.1f + 0.1f * 0.5f;
        EXPECT_NEAR(std::hypot(draw.transform._11, draw.transform._12), scale, 1e-5) << seed;
        const float degrees = r[5] % 360 + (r[4] % 2 != 0 ? 8.0f : -8.0f);
        const float turned = std::atan2(draw.transform._12, draw.transform._11);
        EXPECT_NEAR(std::remainder(turned - degrees * 3.14f / 180, 2 * M_PI), 0, 1e-4) << seed;
        effects_.ClearAll();
    }
}

TEST_F(EffectManagerTest, CloudsAreWhiteOrBlackAndGoWhenTheirLifeReachesZero) {
    const struct {
        int kind;
        D3DCOLOR colour;
    } cases[] = {{EFFECT_WHITE_CLOUD, 0x7fffffff}, {EFFECT_BLACK_CLOUD, 0x7f000000}};
    for (const auto& c : cases) {
        Request(c.kind, D3DXVECTOR3(100, 100, 0), 0.5f);
        Frame(300);  // half of its 0.6 s
        ASSERT_EQ(Draws().size(), 1u) << c.kind;
        EXPECT_EQ(Draws()[0].color, c.colour) << c.kind;
        Frame(300);
        EXPECT_EQ(LiveEffects(), 0) << c.kind;
        EXPECT_TRUE(Draws().empty()) << c.kind;
    }
}

TEST_F(EffectManagerTest, FireOfAnyScaleFlashesBelowAndIsNeverDrawnAtATenthOfASecond) {
    for (DWORD ms : {100, 150, 1000}) {
        Request(EFFECT_FIRE, D3DXVECTOR3(100, 100, 0), 1.0f);
        Frame(ms);
        EXPECT_EQ(LiveEffects(), 0) << ms;
        EXPECT_TRUE(Draws().empty()) << ms;
    }
    Request(EFFECT_FIRE, D3DXVECTOR3(100, 100, 0), 0.3f);
    Frame(50);
    ASSERT_EQ(Draws().size(), 1u);
    const SpriteDraw& flash = Draws()[0];
    EXPECT_EQ(flash.texture, &fire_);
    EXPECT_FLOAT_EQ(flash.Scale(), 1.5f);
    EXPECT_GE(flash.color >> 24, 100u);
    EXPECT_LE(flash.color >> 24, 199u);
    EXPECT_EQ(flash.color & 0xffffff, 0xffffffu);
    EXPECT_NEAR(Centre(flash).x, 100, 1.5f);
    EXPECT_NEAR(Centre(flash).y, 110, 1.5f);
    Frame(50);
    EXPECT_EQ(LiveEffects(), 0);
}

TEST_F(EffectManagerTest, PopRisesGrowsAndFades) {
    Request(EFFECT_PUNG, D3DXVECTOR3(50, 60, 0), 0.5f);
    Frame(100);
    ASSERT_EQ(Draws().size(), 1u);
    const SpriteDraw& pop = Draws()[0];
    EXPECT_EQ(pop.texture, &pung_);
    EXPECT_FLOAT_EQ(pop.Scale(), 1.0f);  // 0.5 and 5 a second
    EXPECT_EQ(pop.color, 0xccffffffu);   // 0.4 of 0.5 s left
    EXPECT_NEAR(Centre(pop).x, 50, 1.0f);
    EXPECT_NEAR(Centre(pop).y, 50, 1.0f);
    Frame(400);
    EXPECT_EQ(LiveEffects(), 0);
}

// Each piece: frame, max scale, scale speed, alpha, x offset, y offset.
TEST_F(EffectManagerTest, FollowerPiecesTakeTheirDrawsInOrderAndSitBelowTheTarget) {
    Sprite turtle;
    turtle.SetPosition(D3DXVECTOR3(300, 100, 0));
    std::vector<int> r = RandomValues(3, 24);
    Request(EFFECT_FOLLOWER, D3DXVECTOR3(300, 110, 0), 0.5f, &turtle);
    Frame(10);
    ASSERT_EQ(Draws().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const int* p = &r[6 * i];
        const SpriteDraw& piece = Draws()[i];
        EXPECT_EQ(piece.texture, &mouseCloud_);
        EXPECT_TRUE(IsCloudFrame(piece.source, p[0] % 4)) << i;
        EXPECT_NEAR(piece.Scale(), (p[1] % 10 + 1) / 100.0f + 0.15f, 1e-6) << i;  // it starts at its max
        EXPECT_EQ(piece.color, D3DCOLOR_ARGB(p[3] % 100 + 156, 255, 255, 255)) << i;
        EXPECT_NEAR(Centre(piece).x, 300 + p[4] % 40 - 20, 0.5f) << i;
        EXPECT_NEAR(Centre(piece).y, 100 + p[5] % 10 + 8, 0.5f) << i;
    }
}

TEST_F(EffectManagerTest, FollowerPiecesKeepTheirLooksAndPulseUnderTheirMaxScale) {
    Sprite turtle;
    turtle.SetPosition(D3DXVECTOR3(200, 0, 0));
    Request(EFFECT_FOLLOWER, D3DXVECTOR3(200, 10, 0), 0.5f, &turtle);
    Frame(10);
    ASSERT_EQ(Draws().size(), 4u);
    const std::vector<SpriteDraw> first = Draws();
    float lowest[4] = {1, 1, 1, 1};
    for (int frame = 0; frame < 80; ++frame) {
        turtle.SetPosition(D3DXVECTOR3(200 - frame, frame * 5.0f, 0));
        Frame(50);
        ASSERT_EQ(Draws().size(), 4u) << frame;
        for (int i = 0; i < 4; ++i) {
            const SpriteDraw& piece = Draws()[i];
            EXPECT_TRUE(SameRect(piece.source, first[i].source));
            EXPECT_EQ(piece.color, first[i].color);
            const D3DXVECTOR3 offset = Centre(piece) - D3DXVECTOR3(200.0f - frame, frame * 5.0f, 0);
            const D3DXVECTOR3 firstOffset = Centre(first[i]) - D3DXVECTOR3(200, 0, 0);
            EXPECT_NEAR(offset.x, firstOffset.x, 0.5f);
            EXPECT_NEAR(offset.y, firstOffset.y, 0.5f);
            EXPECT_LE(piece.Scale(), first[i].Scale());
            EXPECT_GE(piece.Scale(), first[i].Scale() - 0.07f - 1e-6f);
            lowest[i] = std::min(lowest[i], piece.Scale());
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(lowest[i], first[i].Scale() - 0.07f, 1e-6) << i;
}

TEST_F(EffectManagerTest, FollowerGoesOnAtY430AndEndsAbove) {
    Sprite turtle;
    turtle.SetPosition(D3DXVECTOR3(200, 430.0f, 0));
    Request(EFFECT_FOLLOWER, D3DXVECTOR3(200, 440, 0), 0.5f, &turtle);
    Frame(10);
    EXPECT_EQ(LiveEffects(), 1);
    EXPECT_EQ(Draws().size(), 4u);
    turtle.SetPosition(D3DXVECTOR3(200, 430.01f, 0));
    Frame(10);
    EXPECT_EQ(LiveEffects(), 0);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(EffectManagerTest, FollowerWithoutATargetEndsInItsFirstUpdate) {
    Request(EFFECT_FOLLOWER, D3DXVECTOR3(200, 100, 0), 0.5f);
    Frame(10);
    EXPECT_EQ(LiveEffects(), 0);
}

}  // namespace
