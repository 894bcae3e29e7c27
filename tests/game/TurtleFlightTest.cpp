/*
 * Tests for the falling and parachute turtles, run in the TurtleWorld fixture. Each test builds a
 * turtle through Made, drives it with Frame(&t, ms), and then checks its state, speeds and
 * positions. It also checks the effects and scenes recorded in log_, the sounds drained by
 * Sounds() and CatchCount(). Seeding rand() before construction or before a frame makes the
 * turtle's random draws repeat from run to run.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "FallingTurtle.h"
#include "Parachute.h"
#include "ParachuteTurtle.h"
#include "Scene.h"
#include "TurtlePart.h"
#include "TurtleWorld.h"

namespace {

using turtletest::Made;
using turtletest::Radians;
using turtletest::SpriteView;
using turtletest::TurtleWorld;

using TurtleFlight = TurtleWorld;

// Replays the constructor's draws to predict them: skip five values, take speed, x and target x,
// then reseed so the turtle draws the same numbers.
TEST_F(TurtleFlight, AFallingTurtleStartsAtARandomXAndTumblesAt170) {
    for (unsigned seed : {3u, 99u}) {
        srand(seed);
        for (int i = 0; i < 5; i++) rand();  // the names, then the parachute's tint
        // Speed lies in 100..199, and x in 80..489; rand() % 25 - 50 puts the target 26 to 50 px
        // left of x.
        float speed = rand() % 100 + 100;
        float x = rand() % 410 + 80;
        float targetX = x + rand() % 25 - 50;
        srand(seed);
        Made<FallingTurtle> made;
        auto& t = made.turtle;
        EXPECT_EQ(t.speed, speed);
        EXPECT_EQ(t.X(), x);
        EXPECT_EQ(t.Y(), -50.0f);
        EXPECT_EQ(t.target, D3DXVECTOR3(targetX, 440, 0));
        EXPECT_EQ(t.state, STATE_TUMBLE);
        EXPECT_EQ(t.verticalSpeed, 170.0f);
        EXPECT_EQ(t.partScale, 0.3f);
        EXPECT_FALSE(t.parachute->shown);
        EXPECT_EQ(t.parachute->GetPosition(), D3DXVECTOR3(200, 200, 0));
    }
}

TEST_F(TurtleFlight, AnUncaughtFallingTurtleBurnsAllTheWayDownAndCrashes) {
    srand(5);
    Made<FallingTurtle> made;
    auto& t = made.turtle;
    // Frame returns true while the turtle stays in the world.
    ASSERT_TRUE(Frame(&t, 20));
    // The first frame faces it left and, the effect timer starting at 0, asks for fire and smoke.
    EXPECT_TRUE(t.movingLeft);
    ASSERT_EQ(log_.effects.size(), 2u);
    EXPECT_EQ(log_.effects[0].kind, EFFECT_FIRE);
    EXPECT_EQ(log_.effects[0].scale, 1.0f);
    EXPECT_EQ(log_.effects[0].position, t.GetPosition());
    EXPECT_EQ(log_.effects[1].kind, EFFECT_BLACK_CLOUD);
    EXPECT_EQ(log_.effects[1].scale, 0.5f);
    EXPECT_EQ(log_.effects[1].position, t.GetPosition());
    float last = t.verticalSpeed;
    int frames = 1;
    // Gravity must make the tumble faster on every frame; the 1000-frame cap keeps a stuck turtle
    // from hanging the test.
    while (t.state == STATE_TUMBLE && frames < 1000) {
        ASSERT_TRUE(Frame(&t, 20));
        EXPECT_GT(t.verticalSpeed, last);
        last = t.verticalSpeed;
        frames++;
    }
    EXPECT_EQ(t.state, STATE_CRASHED);
    // The crash comes only after the turtle passes y 435.
    EXPECT_GT(t.Y(), 435.0f);
    EXPECT_FALSE(app_.IsPlaying());
    // A crash stops the game, but the turtle keeps updating, which lets the game-over countdown
    // run later.
    EXPECT_TRUE(t.keepUpdating);
    size_t fires = 0;
    for (const turtletest::EffectSeen& effect : log_.effects) fires += effect.kind == EFFECT_FIRE;
    // Fire is asked for again and again during the fall, not only on the first frame.
    EXPECT_GT(fires, 5u);
    EXPECT_EQ(CatchCount(), 0);
}

// A parachute turtle in free fall just above its landing line, at a given speed and no gravity.
struct LandingCase {
    // Speed set just before the one 10 ms frame; state and effects are what that frame must leave.
    float verticalSpeed;
    int state;
    size_t effects;
};

// The boundary is 100 px/s: 100 lands softly, and 100.5 crashes with two effects and stops the
// game.
TEST_F(TurtleFlight, LandingsAtUpTo100AreSoftAndFasterOnesCrash) {
    difficulty_.Init();  // gravity 0 until the difficulty manager's first update
    const LandingCase cases[] = {
        {60, STATE_WALK_OFF, 0}, {100, STATE_WALK_OFF, 0}, {100.5f, STATE_CRASHED, 2}, {300, STATE_CRASHED, 2}};
    for (const LandingCase& c : cases) {
        // A crash turns playing off, so each case restores it and clears the effect log first.
        app_.SetPlaying(true);
        log_.effects.clear();
        Made<ParachuteTurtle> made;
        auto& t = made.turtle;
        t.state = STATE_FALL;
        // Four pixels above the landing line at y 440, straight over the target.
        t.MoveTo(300, 436);
        t.target = D3DXVECTOR3(300, 440, 0);
        t.verticalSpeed = c.verticalSpeed;
        Frame(&t, 10);
        EXPECT_EQ(t.state, c.state) << c.verticalSpeed;
        EXPECT_EQ(log_.effects.size(), c.effects) << c.verticalSpeed;
        EXPECT_EQ(app_.IsPlaying(), c.state != STATE_CRASHED) << c.verticalSpeed;
        EXPECT_EQ(t.keepUpdating, c.state == STATE_CRASHED) << c.verticalSpeed;
    }
}

TEST_F(TurtleFlight, ACatchIsCountedOnceAndTheTurtleFloatsDownWithoutEverCrashing) {
    srand(8);
    Made<FallingTurtle> made;
    auto& t = made.turtle;
    Frame(&t, 20);
    // Draining the sound log here leaves only the catch frame's sounds for the check below.
    Sounds();
    log_.effects.clear();
    // touched is the mark a touch leaves; the frame consumes it either way.
    t.touched = true;
    Frame(&t, 20);
    EXPECT_FALSE(t.touched);
    EXPECT_EQ(t.state, STATE_CAUGHT);
    EXPECT_EQ(CatchCount(), 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play wow.wav"});
    ASSERT_GE(log_.effects.size(), 1u);
    EXPECT_EQ(log_.effects[0].kind, EFFECT_FOLLOWER);
    EXPECT_EQ(log_.effects[0].scale, 0.5f);
    EXPECT_EQ(log_.effects[0].target, static_cast<Sprite*>(&t));
    // The clouds follow the turtle from 10 px below where it was caught, before this frame's fall.
    EXPECT_EQ(log_.effects[0].position.x, t.X());
    EXPECT_LT(log_.effects[0].position.y, t.Y() + 10);
    EXPECT_GT(log_.effects[0].position.y, t.Y() + 5);

    // Touched again while floating down: only the mark goes.
    t.touched = true;
    float before = t.verticalSpeed;
    Frame(&t, 100);
    EXPECT_FALSE(t.touched);
    EXPECT_EQ(CatchCount(), 1);
    EXPECT_TRUE(Sounds().empty());
    // The caught turtle slows by 75 px/s each second, so one 0.1 s frame takes off 7.5.
    EXPECT_FLOAT_EQ(t.verticalSpeed, before - 75 * 0.1f);

    // 75 px/s less every second, never below 25, and a walk-off at the ground however fast.
    while (t.state == STATE_CAUGHT) {
        before = t.verticalSpeed;
        Frame(&t, 100);
        EXPECT_GE(t.verticalSpeed, 25.0f);
        // For example, 30 would become 22.5 but is held at 25.
        EXPECT_FLOAT_EQ(t.verticalSpeed, std::max(25.0f, before - 7.5f));
        // It rocks on its side facing left, between 80 and 100 degrees.
        EXPECT_GE(t.swingAngle, 80.0f);
        EXPECT_LE(t.swingAngle, 100.0f);
        // The head's drawn angle is the swing angle turned into radians.
        EXPECT_EQ(SpriteView::Angle(t.head), Radians(t.swingAngle));
    }
    EXPECT_EQ(t.state, STATE_WALK_OFF);
    EXPECT_TRUE(app_.IsPlaying());
    // Once caught, no fire or black smoke appears, only the follower and white clouds.
    for (const turtletest::EffectSeen& effect : log_.effects) {
        EXPECT_TRUE(effect.kind == EFFECT_FOLLOWER || effect.kind == EFFECT_WHITE_CLOUD) << effect.kind;
    }
}

TEST_F(TurtleFlight, ATouchOutsideTheCatchableStateOnlyClearsTheMark) {
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    // Only the catchable tumble leads to STATE_CAUGHT; in each of these states the mark is simply
    // dropped.
    for (int state : {STATE_FLY_IN, STATE_WAIT, STATE_DESCEND, STATE_WALK_OFF}) {
        t.state = state;
        t.touched = true;
        Frame(&t, 10);
        EXPECT_FALSE(t.touched) << state;
        EXPECT_NE(t.state, STATE_CAUGHT) << state;
    }
    EXPECT_EQ(CatchCount(), 0);
    // No follower clouds means no catch effect started.
    for (const turtletest::EffectSeen& effect : log_.effects) EXPECT_NE(effect.kind, EFFECT_FOLLOWER);
}

TEST_F(TurtleFlight, TheGameOverChangeComesOnce2SecondsAfterTheCrashAndTheTuneStopsEveryFrame) {
    // Two rounds show that a fresh crashed turtle gets its own scene change in the same fixture.
    for (int game = 0; game < 2; game++) {
        log_.scenes.clear();
        Made<FallingTurtle> made;
        auto& t = made.turtle;
        t.state = STATE_CRASHED;
        // Drains earlier sounds so each frame's check sees exactly one stop of the tune.
        Sounds();
        int frames = 0;
        while (log_.scenes.empty() && frames < 100) {
            Frame(&t, 100);
            frames++;
            EXPECT_EQ(Sounds(), std::vector<std::string>{"stop bgsound.mid"}) << frames;
        }
        // 2.0 s of frame time in tenths reach the float countdown only in the 21st frame.
        EXPECT_GE(frames, 20) << game;
        EXPECT_LE(frames, 21) << game;
        EXPECT_EQ(log_.scenes, std::vector<int>{SCENE_GAMEOVER});
        // The shared countdown reads exactly 2.0 once the change has been asked for.
        EXPECT_EQ(gameOverCountdown, 2.0f);
        // Three more seconds bring no second scene change, yet the tune is stopped on every frame.
        for (int i = 0; i < 30; i++) {
            Frame(&t, 100);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"stop bgsound.mid"});
        }
        EXPECT_EQ(log_.scenes.size(), 1u);
    }
}

TEST_F(TurtleFlight, TheSwingPassesTenForOneFrameThenTurnsBack) {
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.speed = 130;
    t.swingAngle = 9.5f;
    t.swingDirection = 1;
    // A 10 ms tick gives a frame time of 0.01 s.
    Tick(10);
    t.AnimateLimbsRight();
    // 9.5 + 0.01 * 130 = 10.8: the limbs take 10.8 before the swing angle is clamped to 10 and
    // turned back.
    float swing = 9.5f + 1 * 0.01f * 130;
    EXPECT_EQ(SpriteView::Angle(t.pivotLimb2), Radians(swing));
    EXPECT_EQ(SpriteView::Angle(t.pivotLimb1), Radians(-swing - 45));
    EXPECT_EQ(SpriteView::Angle(t.limb1), Radians(swing));
    EXPECT_EQ(SpriteView::Angle(t.limb2), Radians(-swing));
    EXPECT_EQ(t.swingAngle, 10.0f);
    EXPECT_EQ(t.swingDirection, -1);
    // Moving right shows head frame 0 and the parachute at source x 448; moving left shows 704.
    EXPECT_EQ(t.head->GetSource().left, t.head->GetFrame(0).left);
    EXPECT_EQ(t.parachute->GetSource().left, 448);
    Tick(10);
    t.AnimateLimbsLeft();
    // Back from 10 by 1.3 gives 8.7; the left pose sets pivotLimb1 to -angle + 45.
    EXPECT_FLOAT_EQ(t.swingAngle, 10 - 1.3f);
    EXPECT_EQ(SpriteView::Angle(t.pivotLimb1), Radians(-t.swingAngle + 45));
    EXPECT_EQ(t.body->GetSource().top, t.body->GetFrame(1).top);
    EXPECT_EQ(t.parachute->GetSource().left, 704);
    // Exactly 10 is not clamped.
    t.swingAngle = 10 - 1.3f;
    t.swingDirection = 1;
    // No tick comes between the calls, so the frame time is still 0.01 s and 8.7 + 1.3 reaches 10
    // without going past it.
    t.AnimateLimbsRight();
    EXPECT_FLOAT_EQ(t.swingAngle, 10.0f);
    EXPECT_EQ(t.swingDirection, 1);
}

TEST_F(TurtleFlight, AParachuteTurtleFliesInHoversOpensAndDescendsUnderItsParachute) {
    srand(21);
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    EXPECT_EQ(t.state, STATE_FLY_IN);
    EXPECT_EQ(t.target.y, 55.0f);
    // The fly-in starts at (320, -50) and aims at height 55.
    EXPECT_EQ(t.GetPosition(), D3DXVECTOR3(320, -50, 0));
    int frames = 0;
    while (t.state == STATE_FLY_IN && frames++ < 2000) Frame(&t, 10);
    ASSERT_EQ(t.state, STATE_WAIT);
    // The 1.5 s hover is 150 frames of 10 ms, with one more allowed for float rounding.
    EXPECT_EQ(t.stateTimer, 1.5f);
    D3DXVECTOR3 hover = t.GetPosition();
    frames = 0;
    while (t.state == STATE_WAIT && frames++ < 1000) Frame(&t, 10);
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 151);
    EXPECT_EQ(t.GetPosition(), hover) << "it hangs still";
    ASSERT_EQ(t.state, STATE_OPEN_PARACHUTE);
    // The landing target is the ground line, with x within -14..+15 of the hover point.
    EXPECT_EQ(t.target.y, 440.0f);
    EXPECT_GE(t.target.x, hover.x - 14);
    EXPECT_LE(t.target.x, hover.x + 15);
    log_.effects.clear();
    // The opening frame makes one pung at the hover spot and still keeps the parachute hidden.
    Frame(&t, 10);
    EXPECT_EQ(t.state, STATE_DESCEND);
    ASSERT_EQ(log_.effects.size(), 1u);
    EXPECT_EQ(log_.effects[0].kind, EFFECT_PUNG);
    EXPECT_EQ(log_.effects[0].position, hover);
    EXPECT_FALSE(t.parachute->shown);
    // The descent holds the parachute over the head where the head stood a frame before.
    Frame(&t, 10);
    // A descent can fail at random, so the position checks run only while the turtle still
    // descends.
    if (t.state == STATE_DESCEND) {
        EXPECT_TRUE(t.parachute->shown);
        EXPECT_FALSE(t.parachute->released);
        D3DXVECTOR3 head = t.head->GetPosition();
        Frame(&t, 10);
        if (t.state == STATE_DESCEND) {
            // Facing left, the parachute sits 3 px to the right of the head, 3 px to the left
            // otherwise, and always 26 px above.
            float side = t.movingLeft ? 3 : -3;
            EXPECT_EQ(t.parachute->GetPosition().x, head.x + side);
            EXPECT_EQ(t.parachute->GetPosition().y, head.y - 26);
        }
    }
}

// 320.6 lies within a pixel of the start x 320, so one frame ends the fly-in while the turtle is
// still near y -50.
TEST_F(TurtleFlight, ATargetWithinAPixelOf320EndsTheFlyInAboveTheScreen) {
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.target.x = 320.6f;
    Frame(&t, 10);
    EXPECT_EQ(t.state, STATE_WAIT);
    EXPECT_LT(t.Y(), -45.0f);
    // A target 10 px off ends the fly-in as soon as x comes within a pixel, before y reaches 54.5.
    Made<ParachuteTurtle> near;
    near.turtle.target.x = 330;
    int frames = 0;
    while (near.turtle.state == STATE_FLY_IN && frames++ < 2000) Frame(&near.turtle, 10);
    EXPECT_LT(near.turtle.Y(), 55.0f - 0.5f) << "stops once x is within a pixel";
}

// A 2500 ms frame fails only for some seeds; 2501 ms and longer fail for all 40.
TEST_F(TurtleFlight, ADescentFrameOf2Point5SecondsOrMoreAlwaysFails) {
    const struct {
        DWORD ms;
        bool alwaysFails;
    } cases[] = {{2500, false}, {2501, true}, {3000, true}, {6000, true}};
    for (const auto& c : cases) {
        int failures = 0;
        for (unsigned seed = 1; seed <= 40; seed++) {
            Made<ParachuteTurtle> made;
            auto& t = made.turtle;
            t.state = STATE_DESCEND;
            t.MoveTo(200, 100);
            t.target = D3DXVECTOR3(200, 440, 0);
            // Seeded after construction, so the frame's failure draw uses this seed.
            srand(seed);
            Frame(&t, c.ms);
            if (t.state == STATE_FALL) {
                failures++;
                // A failed descent switches to a free fall and lets the parachute go.
                EXPECT_TRUE(t.parachute->released);
            }
        }
        if (c.alwaysFails) {
            EXPECT_EQ(failures, 40) << c.ms;
        } else {
            EXPECT_GT(failures, 5) << c.ms;  // m = 2: about half
            EXPECT_LT(failures, 35) << c.ms;
        }
    }
}

TEST_F(TurtleFlight, AWalkingOffTurtleStaysUntilItIsBeyond700OrMinus60) {
    const struct {
        float x;
        bool right;
        bool stays;
    } cases[] = {{700, true, true}, {700.5f, true, false}, {-60, false, true}, {-60.5f, false, false}};
    for (const auto& c : cases) {
        Made<FallingTurtle> made;
        auto& t = made.turtle;
        t.state = STATE_WALK_OFF;
        t.speed = 0;  // stands where it is put
        t.MoveTo(c.x, 440);
        Frame(&t, 10);  // the head comes to the turtle
        t.movingRight = c.right;
        t.movingLeft = !c.right;
        // Exactly 700 or -60 still stays; half a pixel beyond, Frame returns false.
        EXPECT_EQ(Frame(&t, 10), c.stays) << c.x;
    }
}

TEST_F(TurtleFlight, AKnockedParachuteTurtleGoesAtItsFirstWalkOffUpdate) {
    difficulty_.Init();
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.state = STATE_FALL;
    t.MoveTo(300, 420);
    t.target = D3DXVECTOR3(300, 440, 0);
    t.verticalSpeed = 50;
    // The knocked mark is held through the fall and acts only at walk-off.
    t.knocked = true;
    EXPECT_TRUE(Frame(&t, 100));  // falling: the mark waits
    EXPECT_EQ(t.state, STATE_FALL);
    while (t.state == STATE_FALL) EXPECT_TRUE(Frame(&t, 100));
    ASSERT_EQ(t.state, STATE_WALK_OFF);
    float x = t.X();
    // The first walk-off update removes the turtle without a step and releases the parachute.
    EXPECT_FALSE(Frame(&t, 100));
    EXPECT_EQ(t.X(), x) << "no step before it goes";
    EXPECT_TRUE(t.parachute->released);
}

TEST_F(TurtleFlight, ADescentThatReachesItsTargetLandsSoftlyAndLetsTheParachuteGo) {
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.state = STATE_DESCEND;
    t.MoveTo(250, 439.5f);
    t.target = D3DXVECTOR3(250, 440, 0);
    // A frame short enough that the failure draw almost never hits: 5 / 0.001 = 5000.
    unsigned seed = 1;
    // Look for a seed whose first rand() % 5000 is not 0, so that the 1 ms frame does not fail.
    for (;; seed++) {
        srand(seed);
        if (rand() % 5000 != 0) break;
    }
    srand(seed);
    // The descent ends at the target with speed 0, and the turtle still holds the parachute.
    Frame(&t, 1);
    ASSERT_EQ(t.state, STATE_FALL);
    EXPECT_FALSE(t.parachute->released);
    EXPECT_EQ(t.verticalSpeed, 0.0f);
    // The next frame lands it; the frame after that lets the parachute go.
    Frame(&t, 10);
    EXPECT_EQ(t.state, STATE_WALK_OFF);
    Frame(&t, 10);
    EXPECT_TRUE(t.parachute->released);
    float y = t.parachute->GetPosition().y;
    // The released parachute rises, so its y shrinks over half a second.
    Frame(&t, 500);
    EXPECT_LT(t.parachute->GetPosition().y, y) << "it rises away";
}

TEST_F(TurtleFlight, ACrashedTurtlesReleasedParachuteStaysWhereItIs) {
    Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.parachute->released = true;
    t.parachute->shown = true;
    t.state = STATE_CRASHED;
    D3DXVECTOR3 at = t.parachute->GetPosition();
    // Four seconds after a crash, the released parachute has still not moved.
    for (int i = 0; i < 40; i++) Frame(&t, 100);
    EXPECT_EQ(t.parachute->GetPosition(), at);
    ASSERT_NE(t.parachute, nullptr);
}

TEST_F(TurtleFlight, PartsFollowTheTurtleFromTheFirstUpdateWithTheirPivotsAtTheOffsets) {
    Made<FallingTurtle> made;
    auto& t = made.turtle;
    Frame(&t, 10);
    TurtlePart* parts[] = {t.pivotLimb1, t.pivotLimb2, t.limb1, t.limb2, t.body, t.head};
    for (TurtlePart* part : parts) {
        EXPECT_EQ(part->GetPosition().x, t.X());
        EXPECT_EQ(part->GetPosition().y, t.Y());
        // Every part takes the turtle's part scale, 0.3 for a falling turtle.
        EXPECT_EQ(SpriteView::Scale(part), 0.3f);
    }
    // Tumbling facing left: head first, the pivots at the left-facing offsets from the legs.
    EXPECT_EQ(SpriteView::Angle(t.head), Radians(180));
    // Facing left, the limb pivots sit 10 px left and 30 px right of the turtle, both 25 px lower.
    EXPECT_EQ(SpriteView::Pivot(t.pivotLimb1), D3DXVECTOR3(t.X() - 10, t.Y() + 25, 0));
    EXPECT_EQ(SpriteView::Pivot(t.pivotLimb2), D3DXVECTOR3(t.X() + 30, t.Y() + 25, 0));
    // In walk-off the pivot falls back to the turtle's own position and the head stands upright.
    t.state = STATE_WALK_OFF;
    Frame(&t, 10);
    EXPECT_EQ(SpriteView::Pivot(t.pivotLimb1), D3DXVECTOR3(t.X(), t.Y(), 0));
    EXPECT_EQ(SpriteView::Angle(t.head), 0.0f);
}

}  // namespace
