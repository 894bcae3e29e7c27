#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "ClickPuff.h"
#include "CloudCursor.h"
#include "Effect.h"
#include "EffectRequestEvent.h"
#include "EventListener.h"
#include "GameFixture.h"
#include "GraphicsDevice.h"
#include "GraphicsFakes.h"
#include "InputManager.h"
#include "SoundManager.h"
#include "TextureManager.h"
#include "ole32/ComObject.h"
#include "support/Desktop.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

struct Request {
    int frame;
    int kind;
    D3DXVECTOR3 at;
    float scale;
};

// Takes the effect requests in the effect manager's place, to see what the cursor and its puffs ask for.
class RequestLog : public EventListener {
public:
    void OnEvent(Event* event) override {
        EffectRequestEvent* request = static_cast<EffectRequestEvent*>(event);
        requests.push_back({frame, request->GetEffectKind(), request->GetPosition(), request->GetScale()});
    }
    // The requests of one scale: 0.5 the cursor's rain, 0.3 the puffs' small clouds.
    std::vector<Request> OfScale(float scale) const {
        std::vector<Request> found;
        for (const Request& r : requests) {
            if (r.scale == scale) found.push_back(r);
        }
        return found;
    }
    int frame = 0;
    std::vector<Request> requests;
};

DIMOUSESTATE Left(BYTE button) {
    DIMOUSESTATE state{};
    state.rgbButtons[0] = button;
    return state;
}

// The game's window, the real input manager, a cursor over fake textures, and the frame's order:
// delivery, poll, cursor. The sound manager plays only for the tests that start it.
class CloudCursorTest : public gametest::FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        ASSERT_TRUE(app_.MainWindow::Create());
        app_.FrameTimer::Init();
        app_.RegisterListener(EVENT_EFFECT_REQUEST, &log_);
        textures_.Plant(&cloud_, "cloud.dds");
        ASSERT_TRUE(input_.Init());
        input_.SetListener(&cursor_);
        cursor_.Init();
        window_ = app_.GetHWND();
        srand(1);
    }
    void TearDown() override {
        input_.Release();
        cursor_.Release();
        sound_.Release();
        testsupport::PumpMessages();
        app_.MainWindow::Release();
        FakeClockTest::TearDown();
    }

    // With sounds long enough to be still playing when they are counted.
    void StartSound() {
        testsupport::WriteFile(dir_.File("bgsound.mid"), testsupport::MidiTune(60, 1.0));
        for (const char* name : {"cloud.wav", "wow.wav", "Dog.wav"}) {
            testsupport::WriteFile(dir_.File(name), testsupport::WavTone(440, 20.0, 8000));
        }
        ASSERT_TRUE(sound_.Init());
    }

    void Frame(DWORD ms) {
        Advance(ms);
        app_.Tick();
        log_.frame++;
        app_.DispatchEvents();
        testsupport::PumpMessages();
        input_.Poll();
        cursor_.Update();
        graphics_.sprite.draws.clear();
        cursor_.Draw();
    }
    int LivePuffs() {
        int live = 0;
        for (int i = 0; i < CLICK_PUFFS; ++i) live += cursor_.GetPuff(i)->IsAlive();
        return live;
    }
    // Presses and lets go the left button between frames, through the input manager.
    void Press() { testsupport::PushDiButton(0, true); }
    void Let() { testsupport::PushDiButton(0, false); }
    const std::vector<SpriteDraw>& Draws() { return graphics_.sprite.draws; }

    testsupport::TempDir dir_;
    gametest::TestApp app_;
    RequestLog log_;
    RecordingGraphics graphics_;
    FakeTexture cloud_;
    PlantedTextures textures_;
    SoundManager sound_;
    InputManager input_;
    CloudCursor cursor_;
    HWND window_ = NULL;
};

TEST_F(CloudCursorTest, EachNewPressLaunchesOnePuffWithItsSound) {
    StartSound();
    Frame(10);
    const struct {
        bool press, let;
        int puffs;
        bool held;
    } steps[] = {
        {true, false, 1, true},    // pressed
        {false, false, 1, true},   // held down over frames
        {false, false, 1, true},
        {false, true, 1, false},   // let go
        {true, false, 2, true},    // pressed again
        {false, true, 2, false},
        {true, true, 2, false},    // down and up between two polls: the poll sees it up
    };
    int sounds = testsupport::EffectsPlaying();
    for (const auto& step : steps) {
        if (step.press) Press();
        if (step.let) Let();
        Frame(10);
        EXPECT_EQ(LivePuffs(), step.puffs);
        EXPECT_EQ(cursor_.IsButtonHeld(), step.held);
    }
    EXPECT_EQ(testsupport::EffectsPlaying(), sounds + 2);

    testsupport::PushDiButton(1, true);
    Frame(10);
    EXPECT_EQ(LivePuffs(), 2);
    EXPECT_FALSE(cursor_.IsButtonHeld());
}

TEST_F(CloudCursorTest, OnlyTheLeftByte0x80CountsAsPressed) {
    for (BYTE other : {0x00, 0x01, 0x7f, 0x81, 0xff}) {
        cursor_.OnMouse(Left(0x80));
        ASSERT_TRUE(cursor_.IsButtonHeld());
        cursor_.OnMouse(Left(other));
        EXPECT_FALSE(cursor_.IsButtonHeld()) << int(other);
    }
    EXPECT_EQ(LivePuffs(), 5);
    DIMOUSESTATE right{};
    right.rgbButtons[1] = 0x80;
    cursor_.OnMouse(right);
    cursor_.OnKey(INPUT_KEY_DOWN, DIK_SPACE);
    EXPECT_EQ(LivePuffs(), 5);
}

TEST_F(CloudCursorTest, PressWithEveryPuffAliveLaunchesNothingButSounds) {
    StartSound();
    for (int i = 0; i < CLICK_PUFFS; ++i) {
        cursor_.OnMouse(Left(0x80));
        cursor_.OnMouse(Left(0));
    }
    ASSERT_EQ(LivePuffs(), CLICK_PUFFS);
    const int sounds = testsupport::EffectsPlaying();
    cursor_.OnMouse(Left(0x80));
    EXPECT_EQ(LivePuffs(), CLICK_PUFFS);
    EXPECT_EQ(testsupport::EffectsPlaying(), sounds + 1);
}

TEST_F(CloudCursorTest, PuffStartsWhereTheCloudWasLastFrameAndStays) {
    testsupport::MovePointer(window_, 100, 200);
    Frame(10);
    EXPECT_EQ(cursor_.GetPosition(), D3DXVECTOR3(100, 200, 0));
    Rect* box = cursor_.GetHitBox();
    EXPECT_EQ(box->left, 66);
    EXPECT_EQ(box->top, 166);
    EXPECT_EQ(box->right, 134);
    EXPECT_EQ(box->bottom, 234);

    testsupport::MovePointer(window_, 300, 50);
    Press();
    Frame(10);
    ClickPuff* puff = cursor_.GetPuff(0);
    ASSERT_TRUE(puff->IsAlive());
    EXPECT_EQ(puff->GetPosition(), D3DXVECTOR3(100, 200, 0));
    EXPECT_EQ(cursor_.GetPosition(), D3DXVECTOR3(300, 50, 0));
    // Its first update, in the frame of the launch, makes its hit box the point at its position and
    // asks for its first small cloud there.
    EXPECT_EQ(puff->GetHitBox()->left, 100);
    EXPECT_EQ(puff->GetHitBox()->right, 100);
    EXPECT_EQ(puff->GetHitBox()->top, 200);
    EXPECT_EQ(puff->GetHitBox()->bottom, 200);
    Frame(10);
    std::vector<Request> small = log_.OfScale(0.3f);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].kind, EFFECT_WHITE_CLOUD);
    EXPECT_EQ(small[0].at, D3DXVECTOR3(100, 200, 0));

    testsupport::MovePointer(window_, 500, 400);
    Frame(10);
    EXPECT_EQ(puff->GetPosition(), D3DXVECTOR3(100, 200, 0));
}

// At 75 ms a frame a rain timer of 0 fires in the next frame, 0.15 s two frames on, 0.3 s four.
TEST_F(CloudCursorTest, RainFallsAtOnceAndThenAfter0Or015Or03Seconds) {
    testsupport::MovePointer(window_, 320, 240);
    const int framesOf[3] = {1, 2, 4};
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(framesOf[rand() % 3]);
    srand(1);
    for (int i = 0; i < 130; ++i) Frame(75);

    std::vector<Request> rain = log_.OfScale(0.5f);
    ASSERT_GE(rain.size(), 31u);
    EXPECT_EQ(rain[0].frame, 2);  // posted in the first update, delivered at the next dispatch
    EXPECT_EQ(rain[0].kind, EFFECT_WHITE_CLOUD);
    EXPECT_EQ(rain[0].at, D3DXVECTOR3(320, 240, 0));
    bool seen[5] = {};
    for (size_t i = 0; i < 30; ++i) {
        const int gap = rain[i + 1].frame - rain[i].frame;
        EXPECT_EQ(gap, expected[i]) << i;
        seen[gap] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[4]);
}

TEST_F(CloudCursorTest, PuffWhoseLifeReachesExactlyZeroLivesUntilTheNextUpdate) {
    Frame(250);
    cursor_.OnMouse(Left(0x80));
    cursor_.OnMouse(Left(0));
    Frame(250);  // launched before this update: 0.25 s left
    ClickPuff* puff = cursor_.GetPuff(0);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].color, 0x82ffffffu);  // 230 - 100
    EXPECT_FLOAT_EQ(Draws()[0].Scale(), 0.2f);
    EXPECT_EQ(Draws()[1].texture, &cloud_);  // the cloud over its puffs
    EXPECT_EQ(Draws()[1].color, 0xd2ffffffu);
    EXPECT_FLOAT_EQ(Draws()[1].Scale(), 0.25f);
    EXPECT_EQ(Draws()[1].source.right, 131);
    EXPECT_EQ(Draws()[1].source.bottom, 131);

    Frame(250);  // 0 s left
    EXPECT_TRUE(puff->IsAlive());
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].color, 0x1effffffu);  // 30 at the end
    Frame(250);
    EXPECT_FALSE(puff->IsAlive());
    EXPECT_EQ(Draws().size(), 1u);
}

// Spawn timer 0.1 s after each small cloud: a puff launched again goes on from what it had left.
TEST_F(CloudCursorTest, PuffLaunchedAgainKeepsItsSpawnTimer) {
    cursor_.OnMouse(Left(0x80));
    cursor_.OnMouse(Left(0));
    Frame(250);
    Frame(250);
    Frame(250);
    ASSERT_FALSE(cursor_.GetPuff(0)->IsAlive());
    const size_t before = log_.OfScale(0.3f).size();
    EXPECT_EQ(before, 2u);

    cursor_.OnMouse(Left(0x80));
    ASSERT_TRUE(cursor_.GetPuff(0)->IsAlive());
    Frame(50);  // 0.05 s left
    Frame(50);  // 0 s left: not yet
    Frame(50);  // below 0: asked for, delivered at the next frame
    EXPECT_EQ(log_.OfScale(0.3f).size(), before);
    Frame(50);
    EXPECT_EQ(log_.OfScale(0.3f).size(), before + 1);
}

}  // namespace

namespace {

// The game's window with its graphics device: full screen, then stretched over windows of other
// sizes and letterboxed where the shapes differ. The cloud stays under the system pointer, in
// back-buffer pixels.
class CloudCursorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.MainWindow::Create());
        app_.FrameTimer::Init();
        ASSERT_TRUE(graphics_.Init());
        textures_.Init();
        cursor_.Init();
    }
    void TearDown() override {
        cursor_.Release();
        textures_.Release();
        graphics_.Release();
        testsupport::PumpMessages();
        app_.MainWindow::Release();
    }
    // A frame presented to the window as it is now, then the pointer moved and the cursor updated.
    D3DXVECTOR3 CloudAt(int x, int y) {
        graphics_.BeginFrame();
        graphics_.EndFrame();
        testsupport::PumpMessages();
        testsupport::MovePointer(app_.GetHWND(), x, y);
        app_.Tick();
        cursor_.Update();
        return cursor_.GetPosition();
    }

    testsupport::TempDir dir_;
    gametest::TestApp app_;
    GraphicsDevice graphics_;
    TextureManager textures_;
    SoundManager sound_;
    CloudCursor cursor_;
};

TEST_F(CloudCursorWindow, FollowsThePointerInTheFullScreenWindow) {
    int width = 0, height = 0;
    testsupport::WindowSize(app_.GetHWND(), &width, &height);
    ASSERT_GT(width, 640);  // the window covers the display
    const D3DXVECTOR3 centre = CloudAt(width / 2, height / 2);
    EXPECT_NEAR(centre.x, 320, 1);
    EXPECT_NEAR(centre.y, 240, 1);
}

TEST_F(CloudCursorWindow, FollowsThePointerInAScaledLetterboxedWindow) {
    const struct {
        int width, height, x, y;
        float clientX, clientY;
    } cases[] = {
        {640, 480, 10, 20, 10, 20},
        {1280, 960, 640, 480, 320, 240},
        {1280, 960, 1279, 959, 639, 479},
        {1600, 960, 800, 480, 320, 240},  // bars of 160 pixels left and right
        {1600, 960, 160, 0, 0, 0},
        {1600, 960, 1439, 959, 639, 479},
        {1280, 1200, 0, 120, 0, 0},  // bars of 120 pixels above and below
        {1280, 1200, 641, 600, 320, 240},
    };
    for (const auto& c : cases) {
        testsupport::ResizeWindow(app_.GetHWND(), c.width, c.height);
        EXPECT_EQ(CloudAt(c.x, c.y), D3DXVECTOR3(c.clientX, c.clientY, 0))
            << c.width << "x" << c.height << " at " << c.x << ", " << c.y;
    }
}

}  // namespace
