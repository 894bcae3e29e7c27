#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "BackgroundHolder.h"
#include "DifficultyManager.h"
#include "FallingTurtle.h"
#include "Parachute.h"
#include "ParachuteTurtle.h"
#include "RankingTable.h"
#include "SoundManager.h"
#include "TurtlePart.h"
#include "TurtleWorld.h"
#include "WalkingTurtle.h"
#include "layer/FrameCapture.h"
#include "support/DrawingFixture.h"
#include "support/GameData.h"

namespace {

const uint32_t kClear = 0xff282828;

struct Box {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    int inked = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Where a drawn frame differs from the clear colour within a window of it.
Box Inked(const layer::FramePixels& frame, int left, int top, int right, int bottom) {
    Box box;
    for (int y = std::max(top, 0); y < std::min(bottom, frame.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, frame.width); ++x) {
            if (frame.At(x, y) == kClear) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            box.inked++;
        }
    }
    return box;
}

// The game's own pictures in the working folder, and the managers a turtle calls, on a clock the
// test moves.
class TurtleDrawing : public testsupport::DrawingFixture {
protected:
    void SetUp() override {
        testsupport::CopyGameData(dir_.Path());
        turtletest::g_now = 1000;
        layer::SetTimeSource(turtletest::Now);
        DrawingFixture::SetUp();
        app_.FrameTimer::Init();
        app_.SetPlaying(true);
        holder_.Init();
        difficulty_.Init();
        difficulty_.Update();
        ranking_.Init();
    }
    void TearDown() override {
        ranking_.Release();
        holder_.Release();
        DrawingFixture::TearDown();
        layer::SetTimeSource(nullptr);
    }
    void Tick() {
        turtletest::g_now += 16;
        app_.Tick();
    }
    layer::FramePixels Draw(std::initializer_list<Turtle*> turtles) {
        graphics_.BeginFrame();
        for (Turtle* turtle : turtles) turtle->Draw();
        graphics_.EndFrame();
        return Frame();
    }

    SoundManager sound_;  // not started: the turtles' sounds do nothing
    BackgroundHolder holder_;
    DifficultyManager difficulty_;
    RankingTable ranking_;
};

class Walker : public WalkingTurtle {
public:
    void MoveTo(float x, float y) { SetPosition(D3DXVECTOR3(x, y, 0)); }
};

// A seed whose next n failure draws of a 16 ms descent frame all hold the parachute.
unsigned HoldingSeed(int n) {
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        bool holds = true;
        for (int i = 0; i < n && holds; i++) holds = rand() % 312 != 0;
        if (holds) return seed;
    }
}

TEST_F(TurtleDrawing, EachKindIsDrawnAndMovesAtItsGameScale) {
    srand(4);
    turtletest::Made<ParachuteTurtle> descending;
    turtletest::Made<FallingTurtle> tumbling;
    turtletest::Made<FallingTurtle> caught;
    Walker* walking = new Walker();
    walking->Init();

    auto& p = descending.turtle;
    p.state = STATE_DESCEND;
    p.MoveTo(100, 200);
    p.target = D3DXVECTOR3(100, 440, 0);
    tumbling.turtle.MoveTo(260, 150);
    tumbling.turtle.target = D3DXVECTOR3(230, 440, 0);
    caught.turtle.MoveTo(420, 150);
    caught.turtle.target = D3DXVECTOR3(400, 440, 0);
    walking->MoveTo(520, 420);

    const int frames = 30;
    unsigned seed = HoldingSeed(frames * 2);
    srand(seed);
    Turtle* all[] = {&p, &tumbling.turtle, &caught.turtle, walking};
    layer::FramePixels first;
    for (int i = 0; i < frames; i++) {
        Tick();
        if (i == 5) caught.turtle.touched = true;  // caught after a few frames of its fall
        for (Turtle* turtle : all) turtle->Update();
        app_.DispatchEvents();
        if (i == 1) first = Draw({&p, &tumbling.turtle, &caught.turtle, walking});
    }
    ASSERT_EQ(p.state, STATE_DESCEND);
    ASSERT_EQ(caught.turtle.state, STATE_CAUGHT);
    layer::FramePixels frame = Draw({&p, &tumbling.turtle, &caught.turtle, walking});
    EXPECT_TRUE(layer::SavePng(frame, testsupport::FramePath("turtles-at-game-scales.png").c_str()));

    // Each turtle is drawn about its position, within its parts' cells at its scale (128 px tall
    // at scale 1, turned any way), and has moved since the first frame.
    struct Seen {
        const char* what;
        Turtle* turtle;
        int reach;
    } seen[] = {
        {"descending", &p, int(128 * 0.3f)},
        {"tumbling", &tumbling.turtle, int(128 * 0.3f)},
        {"caught", &caught.turtle, int(128 * 0.3f)},
        {"walking", walking, int(128 * 0.8f)},
    };
    for (const Seen& s : seen) {
        D3DXVECTOR3 at = s.turtle->GetPosition();
        Box now = Inked(frame, int(at.x) - s.reach, int(at.y) - s.reach / 2, int(at.x) + s.reach, int(at.y) + s.reach);
        EXPECT_GT(now.inked, s.reach * s.reach / 6) << s.what;
        EXPECT_NEAR((now.left + now.right) / 2.0, at.x, s.reach / 3.0) << s.what;
        EXPECT_NEAR((now.top + now.bottom) / 2.0, at.y, s.reach / 3.0) << s.what;
        Box then = Inked(first, int(at.x) - s.reach, int(at.y) - s.reach / 2, int(at.x) + s.reach, int(at.y) + s.reach);
        EXPECT_TRUE(then.left != now.left || then.top != now.top || then.inked != now.inked) << s.what << " moved";
    }
    // The open parachute hangs over the descending turtle's head: 256 px at 0.3.
    D3DXVECTOR3 canopy = p.parachute->GetPosition();
    EXPECT_LT(canopy.y, p.Y() - 20);
    Box chute = Inked(frame, int(canopy.x) - 40, int(canopy.y) - 40, int(canopy.x) + 40, int(canopy.y) - 5);
    EXPECT_GT(chute.inked, 300);
    EXPECT_LE(chute.Width(), 256 * 0.3 + 2);
    walking->Release();
    delete walking;
}

TEST_F(TurtleDrawing, TheInfoPanelScaleShowsThePartsComposed) {
    srand(9);
    turtletest::Made<ParachuteTurtle> variant1;
    turtletest::Made<ParachuteTurtle> falling;
    Walker* walking = new Walker();
    walking->Init();
    variant1.turtle.state = STATE_WALK_OFF;
    variant1.turtle.MoveTo(100, 240);
    falling.turtle.state = STATE_FALL;
    falling.turtle.MoveTo(300, 240);
    falling.turtle.target = D3DXVECTOR3(300, 440, 0);
    walking->MoveTo(500, 240);
    Turtle* all[] = {&variant1.turtle, &falling.turtle, walking};
    for (int i = 0; i < 3; i++) {
        Tick();
        for (Turtle* turtle : all) {
            turtle->Update();
        }
    }
    for (Turtle* turtle : all) {
        turtle->SetPartScale(0.7f);
        turtle->Turtle::Update();
    }
    layer::FramePixels frame = Draw({&variant1.turtle, &falling.turtle, walking});
    EXPECT_TRUE(layer::SavePng(frame, testsupport::FramePath("turtles-composed.png").c_str()));
    walking->Release();
    delete walking;
}

}  // namespace
