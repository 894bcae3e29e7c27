/*
 * Checks the turtle parts and the parachute on a TurtleWorld fixture, whose Tick advances the
 * clock that their updates read. A table gives each part kind its frame corners and hit size, and
 * each case is built through MakeTurtlePart, compared frame by frame, then placed and updated to
 * check its hit box. The parachute tests seed rand, replay the same draws by hand to predict its
 * tint, then step the clock to follow its held and released states until it reports itself
 * finished.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "BodyPart.h"
#include "HeadPart.h"
#include "LimbPart.h"
#include "Parachute.h"
#include "PivotLimbPart.h"
#include "TurtleWorld.h"
#include "WalkerPart.h"

namespace {

using turtletest::TurtleWorld;

struct PartCase {
    const char* label;
    TurtlePart* (*make)(int);
    int partKind;
    // The frames are checked up to this count even when fewer cells are listed, so that unused
    // frames must read as all-zero rects.
    int frames;                // the size of the frame array
    std::vector<POINT> cells;  // the filled frames' top-left corners; the rest are all zero
    // The side of the square hit box centred on the part's position; 0 gives an empty box.
    int hitSize;
};

// Checks the edges and the stored size together, so a rect whose right or bottom disagrees with
// its width or height fails.
void ExpectRect(const Rect& rect, int left, int top, int width, int height, const char* what) {
    EXPECT_EQ(rect.left, left) << what;
    EXPECT_EQ(rect.top, top) << what;
    EXPECT_EQ(rect.right, left + width) << what;
    EXPECT_EQ(rect.bottom, top + height) << what;
    EXPECT_EQ(rect.width, width) << what;
    EXPECT_EQ(rect.height, height) << what;
}

using PartTest = TurtleWorld;

TEST_F(PartTest, EveryPartKindHasTheFramesAndHitSizeOfItsTable) {
    const PartCase cases[] = {
        {"head 1", MakeTurtlePart<HeadPart>, 1, 2, {{81, 0}, {81, 512}}, 32},
        {"head 2", MakeTurtlePart<HeadPart>, 2, 2, {{81, 256}, {81, 768}}, 32},
        {"limb 1", MakeTurtlePart<LimbPart>, 1, 2, {{0, 128}, {0, 640}}, 0},
        {"limb 2", MakeTurtlePart<LimbPart>, 2, 2, {{0, 384}, {0, 896}}, 0},
        {"pivot limb 1", MakeTurtlePart<PivotLimbPart>, 1, 2, {{162, 0}, {162, 512}}, 0},
        {"pivot limb 2", MakeTurtlePart<PivotLimbPart>, 2, 2, {{162, 256}, {162, 768}}, 0},
        {"pivot limb 3", MakeTurtlePart<PivotLimbPart>, 3, 2, {{405, 0}, {405, 128}}, 0},
        {"pivot limb 4", MakeTurtlePart<PivotLimbPart>, 4, 2, {{324, 0}, {324, 512}}, 0},
        {"body 1", MakeTurtlePart<BodyPart>, 1, 2, {{0, 0}, {0, 512}}, 0},
        {"body 2", MakeTurtlePart<BodyPart>, 2, 2, {{0, 256}, {0, 768}}, 0},
        {"body 3", MakeTurtlePart<BodyPart>, 3, 2, {{324, 256}, {324, 768}}, 0},
        {"body 4", MakeTurtlePart<BodyPart>, 4, 2, {{243, 384}, {243, 896}}, 0},
        {"walker 1", MakeTurtlePart<WalkerPart>, 1, 4, {{486, 256}, {648, 256}}, 0},
        {"walker 2", MakeTurtlePart<WalkerPart>, 2, 4, {{486, 384}, {648, 384}}, 0},
        {"walker 3", MakeTurtlePart<WalkerPart>, 3, 4, {{486, 0}, {648, 0}}, 50},
        {"walker 4", MakeTurtlePart<WalkerPart>, 4, 4, {{567, 0}, {729, 0}, {567, 128}, {729, 128}}, 70},
        {"walker 5", MakeTurtlePart<WalkerPart>, 5, 4, {{486, 128}, {648, 128}}, 0},
        // Kinds no turtle uses: the frames stay all zero and there is no hit size.
        {"head 3", MakeTurtlePart<HeadPart>, 3, 2, {}, 0},
        {"body 0", MakeTurtlePart<BodyPart>, 0, 2, {}, 0},
        {"walker 6", MakeTurtlePart<WalkerPart>, 6, 4, {}, 0},
    };
    // Every filled frame is an 81 by 128 cell; with hit size 32 at (200, 100) the box runs from
    // (184, 84) to (216, 116).
    for (const PartCase& c : cases) {
        TurtlePart* part = c.make(c.partKind);
        for (int i = 0; i < c.frames; i++) {
            if (i < (int)c.cells.size()) {
                ExpectRect(part->GetFrame(i), c.cells[i].x, c.cells[i].y, 81, 128, c.label);
            } else {
                ExpectRect(part->GetFrame(i), 0, 0, 0, 0, c.label);
            }
        }
        // No picture is chosen yet, and the hit box is the hit size about the position.
        ExpectRect(part->GetSource(), 0, 0, 0, 0, c.label);
        part->SetPosition(D3DXVECTOR3(200, 100, 0));
        // The hit box is only read after Update, which places it about the position just set.
        part->Update();
        ExpectRect(*part->GetHitBox(), 200 - c.hitSize / 2, 100 - c.hitSize / 2, c.hitSize, c.hitSize, c.label);
        delete part;
    }
}

// Each scale uses the same position, so a box that scaled with the part would change between
// passes: the head stays 32 wide at (84, 44), the walker head 70 wide at (265, 385).
TEST_F(PartTest, TheHitBoxIgnoresThePartScaleAndAnEmptyOneHoldsNoPoint) {
    TurtlePart* head = MakeTurtlePart<HeadPart>(1);
    TurtlePart* walkerHead = MakeTurtlePart<WalkerPart>(4);
    TurtlePart* limb = MakeTurtlePart<LimbPart>(1);
    for (float scale : {0.3f, 0.8f, 2.0f}) {
        head->SetScale(scale);
        head->SetPosition(D3DXVECTOR3(100, 60, 0));
        head->Update();
        ExpectRect(*head->GetHitBox(), 84, 44, 32, 32, "head");
        EXPECT_EQ(turtletest::SpriteView::Scale(head), scale) << "the part keeps its turtle's scale";
        walkerHead->SetScale(scale);
        walkerHead->SetPosition(D3DXVECTOR3(300, 420, 0));
        walkerHead->Update();
        ExpectRect(*walkerHead->GetHitBox(), 265, 385, 70, 70, "walker head");
    }
    limb->SetPosition(D3DXVECTOR3(50, 50, 0));
    limb->Update();
    // A zero-size probe exactly on the limb's position still misses, since the limb's hit size is
    // 0.
    Rect probe;
    probe.Set(50, 50, 0, 0);
    EXPECT_FALSE(limb->HitTest(&probe));
    delete head;
    delete walkerHead;
    delete limb;
}

// A parachute with its tint and life open to the test.
class OpenParachute : public Parachute {
public:
    // Exposes the protected tint, life and scale that Parachute keeps.
    D3DCOLOR Color() { return m_color; }
    float Life() { return life; }
    float Scale() { return m_scale; }
};

using ParachuteTest = TurtleWorld;

TEST_F(ParachuteTest, InitDrawsThreeNumbersForARedTintAtAlpha200) {
    for (unsigned seed : {1u, 7u, 12345u}) {
        srand(seed);
        // The first draw is skipped because the red channel is fixed at 0xFF; the fourth draw is
        // kept to prove Init stops after three.
        rand();
        int green = rand() % 256;
        int blue = rand() % 256;
        int next = rand();
        srand(seed);
        OpenParachute parachute;
        ASSERT_TRUE(parachute.Init());
        EXPECT_EQ(rand(), next) << "exactly three draws";
        EXPECT_EQ(parachute.Color(), 0xC8FF0000u | (DWORD)green << 8 | (DWORD)blue) << seed;
        EXPECT_EQ(parachute.Life(), 3.0f);
        EXPECT_FALSE(parachute.shown);
        EXPECT_FALSE(parachute.released);
        ExpectRect(parachute.GetFrame(0), 448, 0, 256, 256, "right");
        ExpectRect(parachute.GetFrame(1), 704, 0, 256, 256, "left");
    }
}

TEST_F(ParachuteTest, AHeldParachuteNeitherMovesNorFades) {
    OpenParachute parachute;
    parachute.Init();
    parachute.shown = true;
    parachute.SetPosition(D3DXVECTOR3(150, 90, 0));
    D3DCOLOR color = parachute.Color();
    for (int i = 0; i < 50; i++) {
        Tick(100);
        ASSERT_TRUE(parachute.Update());
    }
    EXPECT_EQ(parachute.Color(), color);
    EXPECT_EQ(parachute.Life(), 3.0f);
    EXPECT_EQ(parachute.GetPosition().y, 90.0f);
    EXPECT_EQ(parachute.Scale(), 0.3f);
}

TEST_F(ParachuteTest, AReleasedParachuteRisesAndFadesForThreeSecondsThenIsFinished) {
    OpenParachute parachute;
    parachute.Init();
    parachute.SetPosition(D3DXVECTOR3(150, 90, 0));
    parachute.released = true;
    D3DCOLOR tint = parachute.Color() & 0x00FFFFFF;

    Tick(16);
    float dt = app_.GetFrameTime();
    ASSERT_TRUE(parachute.Update());
    // Alpha is 200 scaled by the life left; with a 16 ms frame, 2.984 / 3 * 200 truncates to 198,
    // and the parachute rises 20 px per second.
    EXPECT_EQ(parachute.Color(), (DWORD)(int)((3 - dt) / 3 * 100 * 2) << 24 | tint);
    EXPECT_LT(parachute.Color() >> 24, 200u);
    EXPECT_FLOAT_EQ(parachute.GetPosition().y, 90 - 20 * dt);

    // 0.5 s steps: the one that reaches a life of 0 still reports true and keeps the last colour.
    D3DCOLOR before = 0;
    int updates = 0;
    // From about 2.984 s of life, 0.5 s steps leave 0.484 s after five and cross zero on the
    // sixth, hence six updates.
    while (parachute.Life() > 0) {
        before = parachute.Color();
        Tick(500);
        ASSERT_TRUE(parachute.Update());
        updates++;
    }
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(parachute.Color(), before);
    float y = parachute.GetPosition().y;
    // Once life is spent, Update returns false and no longer moves it, on this and later calls.
    Tick(500);
    EXPECT_FALSE(parachute.Update());
    EXPECT_EQ(parachute.GetPosition().y, y);
    EXPECT_FALSE(parachute.Update());
}

}  // namespace
