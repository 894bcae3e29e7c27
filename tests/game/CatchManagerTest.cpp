#include <gtest/gtest.h>

#include <vector>

#include "BackgroundHolder.h"
#include "CatchManager.h"
#include "ClickPuff.h"
#include "CloudCursor.h"
#include "DifficultyManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EventListener.h"
#include "GameFixture.h"
#include "GraphicsFakes.h"
#include "RankingTable.h"
#include "SkyBackground.h"
#include "SoundManager.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtlePart.h"
#include "TurtleTouchedEvent.h"
#include "support/TempDir.h"

namespace {

// The slots of the touched-turtle events, as the info panel would get them.
class TouchLog : public EventListener {
public:
    void OnEvent(Event* event) override { slots.push_back(static_cast<TurtleTouchedEvent*>(event)->GetTurtleIndex()); }
    std::vector<int> slots;
};

bool SameCorners(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The catch test over the real turtle manager (its turtles placed by the test, no spawning), the
// cloud cursor's real puffs, and the event manager delivering the touches.
class CatchManagerTest : public gametest::FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        app_.FrameTimer::Init();
        app_.RegisterListener(EVENT_TURTLE_TOUCHED, &log_);
        for (const char* name : {"tutle-data2.dds", "tutle-data.dds", "cloud.dds"}) textures_.Plant(&texture_, name);
        ranking_.Init();
        cursor_.Init();
        catch_.Init();
        Tick(10);
    }
    void TearDown() override {
        turtles_.ClearAll();
        cursor_.Release();
        ranking_.Release();
        FakeClockTest::TearDown();
    }
    void Tick(DWORD ms) {
        Advance(ms);
        app_.Tick();
    }

    // A turtle of a kind in the lowest free slot, its own box and its head's and body's boxes around
    // the point, as a frame of the game leaves them.
    Turtle* Make(int kind, float x, float y) {
        int slot = 0;
        while (turtles_.GetTurtle(slot) != nullptr) slot++;
        turtles_.Spawn(kind, x, y, 0);
        Turtle* turtle = turtles_.GetTurtle(slot);
        Place(turtle, x, y);
        return turtle;
    }
    void Place(Turtle* turtle, float x, float y) {
        turtle->SetPosition(D3DXVECTOR3(x, y, 0));
        turtle->Turtle::Update();
        turtle->head->Update();
        turtle->body->Update();
    }
    // The next puff the cursor launches, moved to the point and updated there.
    ClickPuff* PuffAt(float x, float y) {
        int i = 0;
        while (cursor_.GetPuff(i)->IsAlive()) i++;
        DIMOUSESTATE state{};
        state.rgbButtons[0] = 0x80;
        cursor_.OnMouse(state);
        state.rgbButtons[0] = 0;
        cursor_.OnMouse(state);
        ClickPuff* puff = cursor_.GetPuff(i);
        puff->SetPosition(D3DXVECTOR3(x, y, 0));
        puff->Update();
        return puff;
    }
    std::vector<int> Test() {
        log_.slots.clear();
        catch_.Update();
        app_.DispatchEvents();
        return log_.slots;
    }

    testsupport::TempDir dir_;
    gametest::TestApp app_;
    TouchLog log_;
    FakeTexture texture_;
    PlantedTextures textures_;
    SoundManager sound_;
    RankingTable ranking_;
    TurtleManager turtles_;
    CloudCursor cursor_;
    CatchManager catch_;
};

using Slots = std::vector<int>;

// A head of 32 by 32 at (100, 100) covers [84, 116); grown by 3 it catches in [81, 119).
TEST_F(CatchManagerTest, HeadCatchesIn38By38AndItsBoxComesBackAsItWas) {
    Turtle* turtle = Make(TURTLE_PARACHUTE, 100, 100);
    const Rect before = *turtle->head->GetHitBox();
    ASSERT_EQ(before.right - before.left, 32);
    const struct {
        float x, y;
        bool caught;
    } cases[] = {{81, 81, true},   {118, 118, true}, {100, 100, true}, {119, 100, false},
                 {100, 119, false}, {80, 100, false}, {100, 80, false}, {81.9f, 100, true}};
    for (const auto& c : cases) {
        ClickPuff* puff = PuffAt(c.x, c.y);
        turtle->touched = false;
        EXPECT_EQ(Test(), c.caught ? Slots{0} : Slots{}) << c.x << ", " << c.y;
        EXPECT_EQ(turtle->touched, c.caught) << c.x << ", " << c.y;
        EXPECT_TRUE(SameCorners(*turtle->head->GetHitBox(), before));
        EXPECT_EQ(turtle->head->GetHitBox()->width, 32);
        Tick(600);
        puff->Update();  // its life runs out
        ASSERT_FALSE(puff->IsAlive());
        Tick(10);
    }
}

TEST_F(CatchManagerTest, TwoPuffsOnOneHeadGiveOneEventAndOnePuffOnTwoHeadsMarksBothInSlotOrder) {
    Turtle* first = Make(TURTLE_FALLING, 200, 200);
    Turtle* second = Make(TURTLE_PARACHUTE, 210, 205);
    Turtle* away = Make(TURTLE_PARACHUTE, 400, 300);
    PuffAt(205, 202);
    EXPECT_EQ(Test(), (Slots{0, 1}));
    EXPECT_TRUE(first->touched && second->touched);
    EXPECT_FALSE(away->touched);

    PuffAt(400, 300);
    PuffAt(401, 301);
    EXPECT_EQ(Test(), (Slots{0, 1, 2}));  // each turtle once a frame, and again in the next
    EXPECT_EQ(Test(), (Slots{0, 1, 2}));
}

TEST_F(CatchManagerTest, DeadPuffIsNeverTested) {
    Turtle* turtle = Make(TURTLE_FALLING, 300, 300);
    ClickPuff* puff = PuffAt(300, 300);
    Tick(600);
    puff->Update();
    ASSERT_FALSE(puff->IsAlive());
    EXPECT_EQ(puff->GetPosition(), D3DXVECTOR3(300, 300, 0));
    EXPECT_EQ(Test(), Slots{});
    EXPECT_FALSE(turtle->touched);
}

// The walking turtle's body of 50 by 50 at (300, 420) covers [275, 325); grown it knocks in [272, 328).
TEST_F(CatchManagerTest, WalkingTurtleKnocksTheFirstTurtleInItsGrownBumperOnly) {
    Turtle* walker = Make(TURTLE_WALKING, 300, 420);
    const Rect bumper = *walker->body->GetHitBox();
    const struct {
        float x, y;
        bool knocked;
    } cases[] = {{272, 392, true}, {327, 447, true}, {328, 420, false}, {300, 448, false}, {271, 420, false}};
    for (const auto& c : cases) {
        Turtle* other = Make(TURTLE_PARACHUTE, c.x, c.y);
        Test();
        EXPECT_EQ(other->knocked, c.knocked) << c.x << ", " << c.y;
        EXPECT_TRUE(SameCorners(*walker->body->GetHitBox(), bumper));
        turtles_.ClearAll();
        walker = Make(TURTLE_WALKING, 300, 420);
    }

    // At most one a frame, the first in slot order, even when it is marked already; walkers never.
    Turtle* otherWalker = Make(TURTLE_WALKING, 300, 420);
    Turtle* first = Make(TURTLE_FALLING, 0, 0);
    Turtle* second = Make(TURTLE_PARACHUTE, 300, 420);
    Turtle* third = Make(TURTLE_PARACHUTE, 301, 421);
    Place(first, 299, 419);
    first->knocked = true;
    Test();
    EXPECT_TRUE(first->knocked);
    EXPECT_FALSE(second->knocked);
    EXPECT_FALSE(third->knocked);
    EXPECT_FALSE(otherWalker->knocked);
    EXPECT_FALSE(walker->knocked);

    // Each walker runs its own test in its slot's turn: two walkers, two knocks.
    turtles_.ClearAll();
    Make(TURTLE_WALKING, 100, 420);
    Turtle* near = Make(TURTLE_FALLING, 0, 0);
    Make(TURTLE_WALKING, 500, 420);
    Turtle* far = Make(TURTLE_FALLING, 0, 0);
    Place(near, 100, 420);
    Place(far, 500, 420);
    Test();
    EXPECT_TRUE(near->knocked);
    EXPECT_TRUE(far->knocked);
}

// Its head of 70 by 70 at (300, 420) catches in [262, 338).
TEST_F(CatchManagerTest, WalkingTurtleHeadIsTestedLikeAnyOther) {
    Turtle* walker = Make(TURTLE_WALKING, 300, 420);
    PuffAt(262, 382);
    EXPECT_EQ(Test(), Slots{0});
    EXPECT_TRUE(walker->touched);
}

// A caught turtle's whole way in the game's order of a frame: the catch test, the puffs, the effects,
// then the turtles. No spawn request is taken: the test's turtle is alone.
class CaughtTurtleTest : public CatchManagerTest {
protected:
    void SetUp() override {
        CatchManagerTest::SetUp();
        for (const char* name : {"mouse_cloud.dds", "RbackGround-sky.dds"}) textures_.Plant(&texture_, name);
        holder_.Init();
        difficulty_.Init();
        effects_.Init();
        app_.SetPlaying(true);
    }
    void TearDown() override {
        effects_.ClearAll();
        turtles_.ClearAll();
        difficulty_.Release();
        holder_.Release();
        CatchManagerTest::TearDown();
    }
    void Frame() {
        Tick(16);
        app_.DispatchEvents();
        catch_.Update();
        for (int i = 0; i < CLICK_PUFFS; ++i) {
            if (cursor_.GetPuff(i)->IsAlive()) cursor_.GetPuff(i)->Update();
        }
        effects_.Update();
        turtles_.Update();
        difficulty_.Update();
    }
    Effect* Follower() {
        for (int i = 0; i < EFFECT_SLOTS; ++i) {
            Effect* effect = effects_.GetEffect(i);
            if (effect != nullptr && effect->GetKind() == EFFECT_FOLLOWER) return effect;
        }
        return nullptr;
    }

    BackgroundHolder holder_;
    DifficultyManager difficulty_;
    EffectManager effects_;
};

TEST_F(CaughtTurtleTest, FollowerEndsBeforeItsTurtleLandsAndWalksOff) {
    turtles_.Spawn(TURTLE_FALLING, 320, -50, 0);
    Turtle* turtle = turtles_.GetTurtle(0);
    ASSERT_NE(turtle, nullptr);
    bool launched = false;
    int followed = 0, followerGone = -1, turtleGone = -1;
    float yWhenFollowerWent = 0, lastX = 0;
    for (int frame = 0; frame < 4000 && turtleGone < 0; ++frame) {
        Frame();
        Turtle* now = turtles_.GetTurtle(0);
        Effect* follower = Follower();
        if (follower != nullptr) {
            followed++;
            ASSERT_EQ(follower->GetTarget(), now) << frame;  // the follower's target is there
        } else if (followed > 0 && followerGone < 0) {
            followerGone = frame;
            ASSERT_NE(now, nullptr);
            yWhenFollowerWent = now->GetPosition().y;
        }
        if (now == nullptr) {
            turtleGone = frame;
            break;
        }
        lastX = now->GetPosition().x;
        if (!launched && now->GetPosition().y > 150) {
            PuffAt(now->head->GetPosition().x, now->head->GetPosition().y);
            launched = true;
        }
    }
    EXPECT_EQ(holder_.GetBackground()->GetCatchCount(), 1);
    EXPECT_GT(followed, 30);
    ASSERT_GT(followerGone, 0);
    EXPECT_GT(turtleGone, followerGone);
    EXPECT_GT(yWhenFollowerWent, 430);
    EXPECT_TRUE(lastX > 690 || lastX < -50) << lastX;  // it walked off the screen
}

}  // namespace
