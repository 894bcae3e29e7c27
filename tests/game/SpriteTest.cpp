#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>

#include "BoundedSprite.h"
#include "GameApp.h"
#include "GraphicsFakes.h"
#include "Sprite.h"

namespace {

// A sprite whose fields a test may set and read.
class ProbeSprite : public BoundedSprite {
public:
    void SetSource(int x, int y, int w, int h) { m_source.Set(x, y, w, h); }
    void SetSlot(int slot) { m_textureSlot = slot; }
    void SetHitSize(int w, int h) {
        m_hitWidth = w;
        m_hitHeight = h;
    }
    void MakeFrames() { m_frames = new Rect[3]; }
    float Angle() const { return m_angle; }
    float Scale() const { return m_scale; }
    int Slot() const { return m_textureSlot; }
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { sprite_.SetSlot(textures_.Plant(&texture_)); }

    // The one draw the sprite made.
    SpriteDraw DrawOnce(ProbeSprite* sprite) {
        graphics_.sprite.draws.clear();
        sprite->Draw();
        EXPECT_EQ(graphics_.sprite.draws.size(), 1u);
        return graphics_.sprite.draws.empty() ? SpriteDraw{} : graphics_.sprite.draws[0];
    }

    GameApp app_;
    RecordingGraphics graphics_;
    PlantedTextures textures_;
    FakeTexture texture_;
    ProbeSprite sprite_;
};

TEST_F(SpriteTest, ConstructionDefaults) {
    Sprite plain;
    ProbeSprite probe;
    EXPECT_EQ(probe.Slot(), -1);
    EXPECT_EQ(probe.GetPosition(), D3DXVECTOR3(0, 0, 0));
    EXPECT_FLOAT_EQ(probe.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(probe.Angle(), 0.0f);
    EXPECT_EQ(probe.GetHitBox()->right, 0);
    Rect r;
    EXPECT_EQ(r.GetSize(), std::make_pair(0, 0));
}

TEST_F(SpriteTest, ScaleOneStartsAtTheCeilingOfTheCorner) {
    sprite_.SetSource(10, 20, 33, 10);
    sprite_.SetPosition(D3DXVECTOR3(100, 50, 0));
    SpriteDraw draw = DrawOnce(&sprite_);
    EXPECT_EQ(draw.texture, &texture_);
    EXPECT_EQ(draw.beginFlags, DWORD(D3DXSPRITE_ALPHABLEND));
    EXPECT_EQ(draw.color, 0xffffffffu);
    EXPECT_EQ(draw.source.left, 10);
    EXPECT_EQ(draw.source.right, 43);
    D3DXVECTOR2 corner = draw.Corner();
    EXPECT_FLOAT_EQ(corner.x, 84);  // ceil(100 - 16.5)
    EXPECT_FLOAT_EQ(corner.y, 45);
}

struct PlacementCase {
    const char* name;
    float scale;
    bool useGlobalScale;
    D3DXVECTOR3 pivot;
    D3DXVECTOR2 corner;  // where the source's top-left lands
};

TEST_F(SpriteTest, ScaleAndPivotPlaceTheImage) {
    // A 40 x 20 source at (200.3, 100): the unscaled corner is rounded up, then scaled.
    const PlacementCase cases[] = {
        {"scale 2 centres the image", 2.0f, false, D3DXVECTOR3(-1, -1, -1), {162, 80}},
        {"scale 0.5", 0.5f, false, D3DXVECTOR3(-1, -1, -1), {190.5f, 95}},
        {"pivot shifts by its offset times the scale", 2.0f, false, D3DXVECTOR3(210, 105, 0), {142, 70}},
        {"a pivot component of -1 leaves it unset", 2.0f, false, D3DXVECTOR3(210, 105, -1), {162, 80}},
        {"the global-scale flag ignores the pivot", 2.0f, true, D3DXVECTOR3(210, 105, 0), {162, 80}},
    };
    for (const PlacementCase& c : cases) {
        ProbeSprite sprite;
        sprite.SetSlot(0);
        sprite.SetSource(0, 0, 40, 20);
        sprite.SetPosition(D3DXVECTOR3(200.3f, 100, 0));
        sprite.SetUseGlobalScale(c.useGlobalScale);
        sprite.SetScale(c.scale);
        sprite.SetPivot(c.pivot);
        SpriteDraw draw = DrawOnce(&sprite);
        EXPECT_FLOAT_EQ(draw.Scale(), c.scale) << c.name;
        EXPECT_NEAR(draw.Corner().x, c.corner.x, 1e-3) << c.name;
        EXPECT_NEAR(draw.Corner().y, c.corner.y, 1e-3) << c.name;
    }
}

TEST_F(SpriteTest, AngleIsKeptInRadiansOfThreePointOneFour) {
    sprite_.SetAngleDegrees(180);
    EXPECT_FLOAT_EQ(sprite_.Angle(), 3.14f);
    sprite_.SetAngleDegrees(90);
    EXPECT_FLOAT_EQ(sprite_.Angle(), 90 * 3.14f / 180);

    // The rotation turns about the position: the position itself stays where it is.
    sprite_.SetSource(0, 0, 40, 20);
    sprite_.SetPosition(D3DXVECTOR3(200, 100, 0));
    SpriteDraw draw = DrawOnce(&sprite_);
    const D3DXMATRIX& m = draw.transform;
    EXPECT_NEAR(200 * m._11 + 100 * m._21 + m._41, 200, 1e-3);
    EXPECT_NEAR(200 * m._12 + 100 * m._22 + m._42, 100, 1e-3);
    EXPECT_NEAR(std::atan2(m._12, m._11), 90 * 3.14f / 180, 1e-5);
}

TEST_F(SpriteTest, NothingIsDrawnWithoutTextureOrAtScaleZero) {
    ProbeSprite noTexture;
    noTexture.SetSource(0, 0, 10, 10);
    noTexture.Draw();
    sprite_.SetSource(0, 0, 10, 10);
    sprite_.SetUseGlobalScale(false);
    sprite_.SetScale(0);
    sprite_.Draw();
    EXPECT_TRUE(graphics_.sprite.draws.empty());
}

TEST_F(SpriteTest, UpdateTakesTheGlobalScaleOnlyWhenFlagged) {
    sprite_.SetScale(0.3f);
    sprite_.Update();
    EXPECT_FLOAT_EQ(sprite_.Scale(), 1.0f);
    sprite_.SetUseGlobalScale(false);
    sprite_.SetScale(0.3f);
    sprite_.Update();
    EXPECT_FLOAT_EQ(sprite_.Scale(), 0.3f);
}

TEST_F(SpriteTest, HitBoxIsCentredAndTruncated) {
    sprite_.SetHitSize(33, 10);
    sprite_.SetPosition(D3DXVECTOR3(100, 50, 0));
    sprite_.Update();
    Rect* box = sprite_.GetHitBox();
    EXPECT_EQ(box->left, 83);  // (int)83.5
    EXPECT_EQ(box->right, 116);
    EXPECT_EQ(box->top, 45);
    EXPECT_EQ(box->bottom, 55);
    EXPECT_EQ(box->GetSize(), std::make_pair(33, 10));

    sprite_.SetPosition(D3DXVECTOR3(-0.8f, 0, 0));  // toward zero: -0.8 - 16.5 gives -17, not -18
    sprite_.Update();
    EXPECT_EQ(sprite_.GetHitBox()->left, -17);

    sprite_.SetSource(0, 0, 7, 9);
    sprite_.SetHitSizeFromSource();
    sprite_.SetScale(3);  // the hit box ignores scale
    sprite_.SetPosition(D3DXVECTOR3(10, 10, 0));
    sprite_.Update();
    EXPECT_EQ(sprite_.GetHitBox()->left, 6);
    EXPECT_EQ(sprite_.GetHitBox()->right, 13);
    EXPECT_EQ(sprite_.GetHitBox()->bottom, 14);
}

TEST_F(SpriteTest, HitTestTakesTheTruncatedCentreOfTheOther) {
    sprite_.SetHitSize(10, 10);
    sprite_.SetPosition(D3DXVECTOR3(5, 5, 0));  // box [0, 10) x [0, 10)
    sprite_.Update();
    struct Case {
        const char* name;
        int x, y, w, h;
        bool hit;
    } cases[] = {
        {"centre on the left edge", -2, 3, 4, 2, true},
        {"centre on the top edge", 3, -2, 2, 4, true},
        {"centre on the right edge", 8, 3, 4, 2, false},
        {"centre on the bottom edge", 3, 8, 2, 4, false},
        {"centre of -1..0 is 0, inside", -1, -1, 1, 1, true},
        {"centre 9.5 truncates to 9", 9, 9, 1, 1, true},
        {"far away", 100, 100, 2, 2, false},
    };
    for (const Case& c : cases) {
        Rect other;
        other.Set(c.x, c.y, c.w, c.h);
        EXPECT_EQ(sprite_.HitTest(&other), c.hit) << c.name;
    }
    // Only the corners count, not the width and height fields.
    Rect stale;
    stale.Set(0, 0, 100, 100);
    stale.right = 4;
    stale.bottom = 4;
    EXPECT_TRUE(sprite_.HitTest(&stale));
}

TEST_F(SpriteTest, RectAssignRecomputesTheSize) {
    Rect a, b;
    a.Set(5, 6, 7, 8);
    a.width = 99;
    b.Assign(a);
    EXPECT_EQ(b.left, 5);
    EXPECT_EQ(b.bottom, 14);
    EXPECT_EQ(b.GetSize(), std::make_pair(7, 8));
    const RECT* asRect = &b;
    EXPECT_EQ(asRect->right, 12);
}

TEST_F(SpriteTest, FramesGoWithTheSprite) {
#if defined(__SANITIZE_ADDRESS__)
    ProbeSprite* sprite = new ProbeSprite();
    sprite->MakeFrames();
    delete sprite;
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the frames stayed";
#else
    GTEST_SKIP() << "needs the leak checker";
#endif
}

}  // namespace
