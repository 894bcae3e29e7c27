#pragma once

// A GameApp that is constructed but not started, on a clock the test moves by hand.
#include <gtest/gtest.h>
#include <windows.h>

#include "GameApp.h"
#include "Scene.h"
#include "layer/Presenting.h"
#include "support/Desktop.h"
#include "support/DrawingFixture.h"
#include "support/GameData.h"
#include "support/StartSeed.h"
#include "support/TempDir.h"
#include "winmm/LayerTime.h"

namespace gametest {

inline DWORD g_now = 0;
inline DWORD FakeNow() {
    return g_now;
}

// The application with its current scene open to the tests.
class TestApp : public GameApp {
public:
    ~TestApp() override { testsupport::EndWindow(GetHWND()); }
    Scene* CurrentScene() { return m_scene; }
    // Puts a scene of the test's own in place of the current one (which goes first).
    void PutScene(Scene* scene) {
        ChangeScene(0);
        m_scene = scene;
    }
};

// The game started here is seeded with kStartSeed, whatever the time.
inline const unsigned kStartSeed = 1;

class FakeClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        layer::SetTimeSource(FakeNow);
        testsupport::SetStartSeed(kStartSeed);
    }
    void TearDown() override {
        testsupport::ClearStartSeed();
        layer::SetTimeSource(nullptr);
    }
    void Advance(DWORD ms) { g_now += ms; }
};

// A window and a graphics device to draw in and read back, on the fake clock, the application's frame
// timer started.
class ClockedDrawing : public testsupport::DrawingFixture {
protected:
    void SetUp() override {
        g_now = 1000;
        layer::SetTimeSource(FakeNow);
        DrawingFixture::SetUp();
        app_.FrameTimer::Init();
    }
    void TearDown() override {
        DrawingFixture::TearDown();
        layer::SetTimeSource(nullptr);
    }
};

// A fresh run folder with the made pictures and sounds, and frames presented without waiting for the
// display, for tests that play many frames.
class UnpacedGameTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        testsupport::CopyGameData(dir_.Path());
        layer::SetPacing(false);
    }
    void TearDown() override {
        layer::SetPacing(true);
        FakeClockTest::TearDown();
    }

    testsupport::TempDir dir_;
};

}  // namespace gametest
