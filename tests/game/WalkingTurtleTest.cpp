/*
 * Checks the walking turtle inside the turtle world: `Spawn` picks a `rand` seed whose fourth draw
 * gives the wanted side, then seeds again so the walker's `Init` makes those same draws. The tests
 * step it with `Frame`, which moves the clock, updates the turtle and dispatches events. They then
 * check its place, its turns at the edges, the body and head source frames, the limb angles, and
 * the barks, which are read through `Sounds`. `TearDown` frees the walker before the world's
 * managers are released.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "TurtlePart.h"
#include "TurtleWorld.h"
#include "WalkingTurtle.h"

namespace {

using turtletest::Radians;
using turtletest::SpriteView;
using turtletest::TurtleWorld;

// Gives the tests the walker's protected movement fields; the other members the tests touch, such
// as `speed`, the limbs and `touched`, are used directly.
class OpenWalker : public WalkingTurtle {
public:
    using WalkingTurtle::movingLeft;
    using WalkingTurtle::movingRight;
    using WalkingTurtle::stepPhase;
    using WalkingTurtle::swingDirection;
    using WalkingTurtle::target;
    float X() { return GetPosition().x; }
    void MoveTo(float x, float y) { SetPosition(D3DXVECTOR3(x, y, 0)); }
};

// A walking turtle spawned as the turtle manager does, from a seed whose side draw gives the side.
class WalkingTurtleTest : public TurtleWorld {
protected:
    // The walker is released before `TurtleWorld::TearDown` releases the managers it was made
    // with; a test that frees its walker itself must set `walker_` to null so it is not freed
    // twice.
    void TearDown() override {
        if (walker_ != nullptr) {
            walker_->Release();
            delete walker_;
        }
        TurtleWorld::TearDown();
    }
    // Tries seeds from 1 upward: it skips three draws, and an even fourth draw means the turtle
    // comes from the left. The loop ends only when a seed gives the wanted parity.
    OpenWalker* Spawn(bool fromTheLeft, unsigned* seedOut = nullptr) {
        unsigned seed = 1;
        for (;; seed++) {
            srand(seed);
            for (int i = 0; i < 3; i++) rand();  // the names and the speed
            if ((rand() % 2 == 0) == fromTheLeft) break;
        }
        if (seedOut != nullptr) *seedOut = seed;
        // The search used up draws, so the chosen seed is set again for `Init` to replay the same
        // sequence.
        srand(seed);
        walker_ = new OpenWalker();
        // Placed before `Init`, as the turtle manager places every kind but the parachute turtle;
        // `Init` then moves it beyond an edge at y 420.
        walker_->SetPosition(D3DXVECTOR3(320, -50, 0));
        walker_->Init();
        return walker_;
    }
    // Drains the sound requests made since the last look, so each bark is counted once.
    int Barks() {
        int barks = 0;
        for (const std::string& sound : Sounds()) barks += sound == "play Dog.wav";
        return barks;
    }

    OpenWalker* walker_ = nullptr;
};

TEST_F(WalkingTurtleTest, ItStartsBeyondAnEdgeOnTheGroundAndFacesTheWayItHeads) {
    unsigned seed;
    OpenWalker* w = Spawn(true, &seed);
    // Replays the chosen seed; the third draw is the speed, `rand() % 50 + 30`, so it lies between
    // 30 and 79.
    srand(seed);
    rand();
    rand();
    EXPECT_EQ(w->speed, float(rand() % 50 + 30));
    EXPECT_EQ(w->GetPosition(), D3DXVECTOR3(-20, 420, 0));
    EXPECT_EQ(w->target, D3DXVECTOR3(640, 420, 0));
    EXPECT_EQ(w->partScale, 0.8f);
    EXPECT_EQ(w->body->GetHitBox()->width, 0) << "no hit box before the first update";
    Frame(w, 20);
    EXPECT_TRUE(w->movingRight);
    EXPECT_FALSE(w->movingLeft);
    EXPECT_GT(w->X(), -20.0f);
    EXPECT_EQ(w->body->GetSource().left, 486) << "frame 0 of the body, facing right";

    // Null, so `TearDown` does not release this walker a second time.
    walker_->Release();
    delete walker_;
    walker_ = nullptr;
    w = Spawn(false);
    EXPECT_EQ(w->GetPosition(), D3DXVECTOR3(660, 420, 0));
    EXPECT_EQ(w->target, D3DXVECTOR3(0, 420, 0));
    Frame(w, 20);
    EXPECT_TRUE(w->movingLeft);
    EXPECT_FALSE(w->movingRight);
    EXPECT_LT(w->X(), 660.0f);
    EXPECT_EQ(w->body->GetSource().left, 648) << "frame 1 of the body, facing left";
}

TEST_F(WalkingTurtleTest, ItTurnsOnlyBeyondTheEdgesAndPacesForEver) {
    OpenWalker* w = Spawn(false);
    // 79 is the highest speed the spawn can draw.
    w->speed = 79;
    int turns = 0;
    bool wasLeft = true;
    float lowest = 1000, highest = -1000;
    for (int frame = 0; frame < 12000; frame++) {
        ASSERT_TRUE(Frame(w, 20));
        lowest = std::min(lowest, w->X());
        // The spawn at x 660 lies beyond 641, so the rightmost point is taken only after the first
        // turn.
        if (turns > 0) highest = std::max(highest, w->X());
        EXPECT_EQ(w->GetPosition().y, 420.0f);
        if (w->movingLeft != wasLeft) {
            turns++;
            wasLeft = w->movingLeft;
        }
    }
    // 240 s at 39.5 px/s: 660 px to the left edge, then 640 px a leg.
    EXPECT_GE(turns, 13);
    EXPECT_LE(turns, 14);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(lowest, -1.0f);
    EXPECT_GT(highest, 640.0f);
    EXPECT_LT(highest, 641.0f);
}

TEST_F(WalkingTurtleTest, AfterATurnTheLimbsFollowAFrameLaterAndTheHeadAtTheNextStep) {
    OpenWalker* w = Spawn(false);
    Frame(w, 10);
    w->MoveTo(0.1f, 420);  // a step of 10 ms is at least 0.15 px
    Frame(w, 10);          // steps past 0 and turns
    EXPECT_LT(w->X(), 0.0f);
    EXPECT_EQ(w->target.x, 640.0f);
    EXPECT_TRUE(w->movingLeft);
    Frame(w, 10);  // walks right, still showing the left-facing frames
    EXPECT_TRUE(w->movingLeft);
    EXPECT_EQ(w->body->GetSource().left, 648);
    Frame(w, 10);
    EXPECT_TRUE(w->movingRight);
    EXPECT_EQ(w->body->GetSource().left, 486);
}

TEST_F(WalkingTurtleTest, TheHeadAlternatesItsStepPicturesAndEverySecondStepBarks) {
    OpenWalker* w = Spawn(true);
    w->speed = 45;  // a step once the step timer passes 0.222 s: every 23 frames of 10 ms
    // Drains the requests made so far, so `Barks` below counts only those of these frames.
    Sounds();
    const Rect& head = w->head->GetSource();
    for (int frame = 0; frame < 22; frame++) {
        Frame(w, 10);
        EXPECT_EQ(head.width, 0) << "no picture before the first step";
    }
    Frame(w, 10);
    EXPECT_EQ(head.left, 567);
    EXPECT_EQ(head.top, 128) << "frame 2: the barking step facing right";
    EXPECT_EQ(Barks(), 1);
    EXPECT_EQ(w->stepPhase, -1);
    for (int frame = 0; frame < 23; frame++) Frame(w, 10);
    EXPECT_EQ(head.top, 0) << "frame 0";
    EXPECT_EQ(Barks(), 0);
    // From then on a bark every second step, 46 frames apart.
    int last = 0;
    // Frames count from 1, so a `last` of 0 means no bark has been heard yet.
    for (int frame = 1; frame <= 1000; frame++) {
        Frame(w, 10);
        if (Barks() == 0) continue;
        if (last != 0) {
            EXPECT_EQ(frame - last, 46) << frame;
        }
        last = frame;
        EXPECT_EQ(head.top, 128);
    }
    EXPECT_NE(last, 0);
}

TEST_F(WalkingTurtleTest, TheLimbsSwingAtItsSpeedPassingTenForOneFrame) {
    OpenWalker* w = Spawn(true);
    Frame(w, 10);
    w->speed = 130;
    // One 10 ms frame at speed 130 adds 1.3, so the limbs show 10.8 degrees for this frame. The
    // stored angle is held at 10 and the direction turns back.
    w->swingAngle = 9.5f;
    w->swingDirection = 1;
    Frame(w, 10);
    float swing = 9.5f + 0.01f * 130;
    EXPECT_EQ(SpriteView::Angle(w->pivotLimb2), Radians(swing));
    EXPECT_EQ(SpriteView::Angle(w->pivotLimb1), Radians(-swing));
    EXPECT_EQ(SpriteView::Angle(w->limb1), Radians(swing));
    EXPECT_EQ(SpriteView::Angle(w->limb2), Radians(-swing));
    EXPECT_EQ(w->swingAngle, 10.0f);
    EXPECT_EQ(w->swingDirection, -1);
    // Both pivots stay on their limbs: the limbs turn about their own centres.
    EXPECT_EQ(SpriteView::Pivot(w->pivotLimb1), D3DXVECTOR3(w->X(), 420, 0));
    EXPECT_EQ(SpriteView::Pivot(w->pivotLimb2), D3DXVECTOR3(w->X(), 420, 0));
}

TEST_F(WalkingTurtleTest, StandingExactlyOnItsTargetItTurnsForTheOtherEdge) {
    OpenWalker* w = Spawn(true);
    Frame(w, 10);
    // Coming from the left, its target is x 640, so this puts it exactly on the target.
    w->MoveTo(640, 420);
    Frame(w, 10);
    EXPECT_EQ(w->X(), 640.0f);
    EXPECT_EQ(w->target.x, 0.0f);
    Frame(w, 10);
    EXPECT_LT(w->X(), 640.0f);
}

TEST_F(WalkingTurtleTest, ItTakesNoNoticeOfATouchAndNeverStopsTheGame) {
    OpenWalker* w = Spawn(true);
    // Set directly, with no touch event; the loop then runs 100 frames of 50 ms, 5 s in all.
    w->touched = true;
    for (int frame = 0; frame < 100; frame++) ASSERT_TRUE(Frame(w, 50));
    EXPECT_TRUE(w->touched);
    EXPECT_FALSE(w->keepUpdating);
    EXPECT_TRUE(app_.IsPlaying());
    EXPECT_TRUE(log_.effects.empty());
}

}  // namespace
