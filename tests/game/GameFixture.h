#pragma once

// A GameApp that is constructed but not started, on a clock the test moves by hand.
#include <gtest/gtest.h>
#include <windows.h>

#include "GameApp.h"
#include "Scene.h"
#include "support/Desktop.h"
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

class FakeClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        layer::SetTimeSource(FakeNow);
    }
    void TearDown() override { layer::SetTimeSource(nullptr); }
    void Advance(DWORD ms) { g_now += ms; }
};

}  // namespace gametest
