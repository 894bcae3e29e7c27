#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FallingTurtle.h"
#include "GameFixture.h"
#include "ParachuteTurtle.h"
#include "TextureManager.h"
#include "Turtle.h"
#include "TurtleManagers.h"
#include "WalkingTurtle.h"
#include "layer/FrameCapture.h"
#include "support/TempDir.h"
#include "winmm/LayerTime.h"

namespace {

using gametest::FakeClockTest;
using gametest::TestApp;

const D3DXVECTOR3 kSpawnPoint(320, -50, 0);

// The managers on a fake clock with no pictures, in a game that is being played.
class TurtleManagerTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        app.FrameTimer::Init();
        app.SetPlaying(true);
        textures.Init();
    }
    void TearDown() override {
        world.reset();
        textures.Release();
        FakeClockTest::TearDown();
    }
    void Start() {
        world.reset(new TurtleManagers());
        srand(7);
    }
    void Frame(DWORD ms) {
        Advance(ms);
        app.Tick();
        world->Step();
    }
    // Makes the countdown run out at once, whatever earlier tests of this process left in it: it is
    // never more than 0.9 s. The request that this frame posts is delivered at the next dispatch.
    void RunOut() { Frame(2000); }
    Turtle* At(int slot) { return world->turtles.GetTurtle(slot); }

    testsupport::TempDir dir;
    TestApp app;
    TextureManager textures;
    std::unique_ptr<TurtleManagers> world;
};

// What one request of the spawner draws: first the reload's 0 or 0.1 s, then the kind.
struct Draw {
    float reload;
    int kind;  // 0: none
};
Draw NextDraw(float interval) {
    Draw d;
    d.reload = (rand() % 2) * 0.1f + interval;
    int f = rand() % 50;
    d.kind = f == 0 ? TURTLE_FALLING : f != 1 ? TURTLE_PARACHUTE : rand() % 4 == 0 ? TURTLE_WALKING : 0;
    return d;
}
DWORD Ms(float seconds) {
    return DWORD(std::lround(seconds * 1000));
}

struct PaceCase {
    unsigned seed;
    int catches;
    float interval;  // what the difficulty makes of the catches
};

class SpawnPace : public TurtleManagerTest, public ::testing::WithParamInterface<PaceCase> {};

// Each request in its frame, with the kind and the reload that the spawner's draws give, and no request
// a hundredth of a second before the countdown runs out. Over many requests the kinds come in their
// shares: 96 % parachute, 2 % falling, 0.5 % walking, 1.5 % none.
TEST_P(SpawnPace, RequestsComeAtTheDrawnPaceWithKindsInTheirShares) {
    const PaceCase& c = GetParam();
    const int kRequests = 12000;
    SpawnLog log;
    app.RegisterListener(EVENT_SPAWN_TURTLE, &log);
    Start();
    for (int i = 0; i < c.catches; i++) world->holder.GetBackground()->AddCatch();

    srand(c.seed);
    std::vector<Draw> draws;
    draws.push_back(NextDraw(0.6f));  // the first frame reloads with the difficulty's start value
    for (int i = 1; i <= kRequests; i++) draws.push_back(NextDraw(c.interval));
    srand(c.seed);

    RunOut();
    app.DispatchEvents();
    ASSERT_EQ(log.requests.size(), 1u);
    for (int i = 1; i < kRequests; i++) {
        Frame(Ms(draws[i - 1].reload) - 10);
        app.DispatchEvents();
        ASSERT_EQ(log.requests.size(), size_t(i)) << "too early, request " << i;
        Frame(20);
        app.DispatchEvents();
        ASSERT_EQ(log.requests.size(), size_t(i + 1)) << "request " << i;
    }
    int counts[4] = {};
    for (size_t i = 0; i < log.requests.size(); i++) {
        const SpawnLog::Request& r = log.requests[i];
        ASSERT_EQ(r.kind, draws[i].kind) << i;
        ASSERT_EQ(r.position, kSpawnPoint) << i;
        counts[r.kind]++;
    }
    EXPECT_NEAR(counts[TURTLE_PARACHUTE] * 100.0 / kRequests, 96.0, 1.0);
    EXPECT_NEAR(counts[TURTLE_FALLING] * 100.0 / kRequests, 2.0, 0.5);
    EXPECT_NEAR(counts[TURTLE_WALKING] * 100.0 / kRequests, 0.5, 0.25);
    EXPECT_NEAR(counts[0] * 100.0 / kRequests, 1.5, 0.5);
    EXPECT_EQ(world->Occupied(), 0) << "the log took the requests";

    // However long a frame, it posts one request, and the countdown starts afresh after it.
    Frame(30000);
    app.DispatchEvents();
    EXPECT_EQ(log.requests.size(), size_t(kRequests + 1));
    EXPECT_EQ(log.requests.back().kind, draws[kRequests].kind);
    Frame(Ms(draws[kRequests].reload) - 10);
    app.DispatchEvents();
    EXPECT_EQ(log.requests.size(), size_t(kRequests + 1));
}

INSTANTIATE_TEST_SUITE_P(SeedsAndCatches, SpawnPace,
                         ::testing::Values(PaceCase{1, 0, 0.8f}, PaceCase{4242, 300, 0.05f}));

// The countdown holds its start value only in a process that has not run the spawner yet: the
// first frames run in a process of their own, reporting the requests after each frame.
void FirstFramesOfAProgram(unsigned seed, DWORD reloadMs) {
    testsupport::TempDir dir;
    gametest::g_now = 1000;
    layer::SetTimeSource(gametest::FakeNow);
    TestApp app;
    app.FrameTimer::Init();
    app.SetPlaying(true);
    TextureManager textures;
    textures.Init();
    SpawnLog log;
    app.RegisterListener(EVENT_SPAWN_TURTLE, &log);
    TurtleManagers world;
    srand(seed);
    std::string seen = "requests after each frame:";
    for (DWORD ms : {DWORD(10), reloadMs - 10, DWORD(20)}) {
        gametest::g_now += ms;
        app.Tick();
        world.Step();
        app.DispatchEvents();
        seen += " " + std::to_string(log.requests.size());
    }
    fprintf(stderr, "%s.\n", seen.c_str());
    fflush(stderr);
    _exit(0);
}

// The first update asks for a turtle at once, and its reload is the difficulty's start value of
// 0.6 s with the drawn 0 or 0.1 s: the difficulty manager updates after the turtles.
TEST(TurtleSpawnerStart, TheFirstUpdateAsksAtOnceAndReloadsWithTheStartInterval) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        srand(seed);
        DWORD reloadMs = rand() % 2 == 0 ? 600 : 700;
        SCOPED_TRACE(reloadMs);
        EXPECT_EXIT(FirstFramesOfAProgram(seed, reloadMs), ::testing::ExitedWithCode(0),
                    "requests after each frame: 1 1 2\\.");
    }
}

// Each kind is made in its own order: the parachute turtle goes to the point after its Init, the
// falling turtle keeps the point's height under the x its Init draws, the walking turtle's Init
// puts it on the ground at an edge. The kind follows in all three; other values make nothing.
TEST_F(TurtleManagerTest, SpawnMakesEachKindInItsOrderAndNothingForOtherValues) {
    Start();
    srand(5);
    world->turtles.Spawn(TURTLE_PARACHUTE, 320, -50, 0);
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    world->turtles.Spawn(TURTLE_WALKING, 320, -50, 0);
    for (int kind : {0, 4, -1, 100}) world->turtles.Spawn(kind, 320, -50, 0);
    EXPECT_EQ(world->Occupied(), 3);

    ASSERT_NE(dynamic_cast<ParachuteTurtle*>(At(0)), nullptr);
    EXPECT_EQ(At(0)->kind, TURTLE_PARACHUTE);
    EXPECT_EQ(At(0)->GetPosition(), kSpawnPoint);

    ASSERT_NE(dynamic_cast<FallingTurtle*>(At(1)), nullptr);
    EXPECT_EQ(At(1)->kind, TURTLE_FALLING);
    D3DXVECTOR3 falling = At(1)->GetPosition();
    EXPECT_GE(falling.x, 80.0f);
    EXPECT_LE(falling.x, 489.0f);
    EXPECT_EQ(falling.y, -50.0f);
    EXPECT_EQ(falling.z, 0.0f);

    ASSERT_NE(dynamic_cast<WalkingTurtle*>(At(2)), nullptr);
    EXPECT_EQ(At(2)->kind, TURTLE_WALKING);
    D3DXVECTOR3 walking = At(2)->GetPosition();
    EXPECT_EQ(walking.y, 420.0f);
    EXPECT_TRUE(walking.x < 0 || walking.x > 640) << walking.x;

    for (int slot : {-1, 3, 499, 500, 100000}) EXPECT_EQ(At(slot), nullptr) << slot;
}

// A request reaches Spawn at the next dispatch with its kind and position; other events are not
// the manager's.
TEST_F(TurtleManagerTest, ARequestSpawnsAtTheNextDispatch) {
    Start();
    SpawnTurtleEvent* request = new SpawnTurtleEvent();
    request->SetKind(TURTLE_FALLING);
    request->SetPosition(D3DXVECTOR3(100, 200, 0));
    app.PostEvent(request, 0);
    TurtleTouchedEvent touch;  // its index lies where a request keeps its kind
    touch.SetTurtleIndex(TURTLE_FALLING);
    world->turtles.OnEvent(&touch);
    EXPECT_EQ(At(0), nullptr);
    app.DispatchEvents();
    ASSERT_NE(dynamic_cast<FallingTurtle*>(At(0)), nullptr);
    EXPECT_EQ(At(0)->GetPosition().y, 200.0f);
    EXPECT_EQ(world->Occupied(), 1);
}

// A request whose kind was never set carries none of the turtle kinds and makes no turtle.
TEST_F(TurtleManagerTest, ARequestWithoutAKindSpawnsNothing) {
    Start();
    app.PostEvent(new SpawnTurtleEvent(), 0);
    app.DispatchEvents();
    EXPECT_EQ(world->Occupied(), 0);
}

// The lowest free slot is taken; a removed turtle's slot reads empty until a spawn fills it again.
TEST_F(TurtleManagerTest, ARemovedTurtlesSlotIsTheNextOneFilled) {
    Start();
    for (int i = 0; i < 11; i++) world->turtles.Spawn(TURTLE_PARACHUTE, 320, -50, 0);
    At(3)->SetPosition(D3DXVECTOR3(800, 100, 0));  // off the screen: its update reports it finished
    world->turtles.Update();
    EXPECT_EQ(At(3), nullptr);
    EXPECT_EQ(world->Occupied(), 10);
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    EXPECT_NE(dynamic_cast<FallingTurtle*>(At(3)), nullptr);
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    EXPECT_NE(dynamic_cast<FallingTurtle*>(At(11)), nullptr);
}

// A full pool takes no more and changes nothing; the countdown goes on.
TEST_F(TurtleManagerTest, AFullPoolCreatesNothing) {
    Start();
    for (int i = 0; i < TURTLE_SLOTS; i++) world->turtles.Spawn(TURTLE_PARACHUTE, 320, -50, 0);
    std::vector<Turtle*> before;
    for (int i = 0; i < TURTLE_SLOTS; i++) before.push_back(At(i));
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    world->turtles.Spawn(TURTLE_WALKING, 320, -50, 0);
    for (int i = 0; i < TURTLE_SLOTS; i++) ASSERT_EQ(At(i), before[i]) << i;
    for (int i = 0; i < TURTLE_SLOTS; i++) ASSERT_EQ(At(i)->kind, TURTLE_PARACHUTE) << i;
    RunOut();
    RunOut();  // the first request is dropped at this dispatch, and a second one posted
    EXPECT_EQ(world->Occupied(), TURTLE_SLOTS);
}

// While the game stands still only turtles that keep updating are updated, none is removed, and
// requests still spawn turtles that then stay where their Init left them.
TEST_F(TurtleManagerTest, WhileNotPlayingOnlyKeepUpdatingTurtlesRunAndNoneIsRemoved) {
    Start();
    for (int i = 0; i < 3; i++) world->turtles.Spawn(TURTLE_PARACHUTE, 320, -50, 0);
    At(1)->keepUpdating = true;
    At(2)->SetPosition(D3DXVECTOR3(800, 100, 0));
    app.SetPlaying(false);
    RunOut();
    EXPECT_EQ(At(0)->GetPosition(), kSpawnPoint);
    EXPECT_NE(At(1)->GetPosition(), kSpawnPoint);
    ASSERT_NE(At(2), nullptr);
    EXPECT_EQ(At(2)->GetPosition(), D3DXVECTOR3(800, 100, 0));
    Frame(100);  // the request of the last frame spawns now
    ASSERT_NE(At(3), nullptr);
    Frame(100);
    EXPECT_EQ(At(3)->GetPosition(), kSpawnPoint);

    app.SetPlaying(true);
    Frame(100);
    EXPECT_EQ(At(2), nullptr) << "removed once the game runs again";
    EXPECT_NE(At(3)->GetPosition(), kSpawnPoint);
}

// A crash clears the playing flag during its own turtle's update: the slots after it in the same
// pass are already not updated, and from then on the crashed turtle alone runs.
TEST_F(TurtleManagerTest, ACrashStopsTheTurtlesAfterItInTheSamePass) {
    Start();
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    world->turtles.Spawn(TURTLE_PARACHUTE, 320, -50, 0);
    world->difficulty.Update();  // gravity
    At(0)->SetPosition(D3DXVECTOR3(200, 438, 0));  // just above the ground, at 170 px/s
    Advance(20);
    app.Tick();
    world->turtles.Update();
    EXPECT_FALSE(app.IsPlaying());
    EXPECT_TRUE(At(0)->keepUpdating);
    EXPECT_EQ(At(1)->GetPosition(), kSpawnPoint);
    D3DXVECTOR3 crashed = At(0)->GetPosition();
    Frame(100);
    EXPECT_NE(At(0)->GetPosition(), crashed);
    EXPECT_EQ(At(1)->GetPosition(), kSpawnPoint);
}

// ClearAll removes every turtle of every kind; the next spawn takes slot 0 again.
TEST_F(TurtleManagerTest, ClearAllEmptiesEverySlot) {
    Start();
    for (int kind : {TURTLE_PARACHUTE, TURTLE_WALKING, TURTLE_FALLING, TURTLE_PARACHUTE}) {
        world->turtles.Spawn(kind, 320, -50, 0);
    }
    At(1)->keepUpdating = true;
    world->turtles.ClearAll();
    EXPECT_EQ(world->Occupied(), 0);
    world->turtles.ClearAll();
    world->turtles.Spawn(TURTLE_WALKING, 320, -50, 0);
    EXPECT_NE(dynamic_cast<WalkingTurtle*>(At(0)), nullptr);
    EXPECT_EQ(world->Occupied(), 1);
    // The manager's destruction removes what is left (the leak check sees to the rest).
}

// The whole game makes the manager and the panel, spawns from its first frame on, updates and
// draws them every frame, hands touches to the panel and releases both at shutdown.
using TurtleGame = FakeClockTest;

TEST_F(TurtleGame, RunsTheTurtleManagerAndThePanel) {
    testsupport::TempDir dir;
    TestApp game;
    ASSERT_TRUE(game.Init());
    ASSERT_NE(TurtleManager::GetInstance(), nullptr);
    ASSERT_NE(TurtleInfoPanel::GetInstance(), nullptr);
    srand(3);
    Advance(2000);  // the countdown runs out, whatever it held
    game.Frame();
    Advance(10);
    game.Frame();
    Turtle* first = TurtleManager::GetInstance()->GetTurtle(0);
    ASSERT_NE(first, nullptr);
    D3DXVECTOR3 start = first->GetPosition();
    Advance(100);
    game.Frame();
    EXPECT_NE(first->GetPosition(), start) << "updated in the frame";

    TurtleTouchedEvent* touch = new TurtleTouchedEvent();
    touch->SetTurtleIndex(0);
    game.PostEvent(touch, 0);
    Advance(10);
    game.Frame();
    layer::FramePixels frame;
    ASSERT_TRUE(layer::ReadPresentedFrame(&frame));
    int black = 0;  // the names on the panel's label
    for (int y = 415; y < 441; ++y) {
        for (int x = 525; x < 610; ++x) {
            uint32_t c = frame.At(x, y);
            black += ((c >> 16) & 0xff) < 0x18 && ((c >> 8) & 0xff) < 0x18 && (c & 0xff) < 0x18;
        }
    }
    EXPECT_GT(black, 40);
    game.Shutdown();
    EXPECT_EQ(TurtleManager::GetInstance(), nullptr);
    EXPECT_EQ(TurtleInfoPanel::GetInstance(), nullptr);
}

}  // namespace
