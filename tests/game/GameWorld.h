#pragma once

// The whole game, started as the program starts it, in a folder with the made pictures and sounds,
// on the fake clock, with the player's pointer and left button as the system would report them.
#include <string>
#include <vector>

#include "BackgroundHolder.h"
#include "ChangeSceneEvent.h"
#include "CloudCursor.h"
#include "GameFixture.h"
#include "SkyBackground.h"
#include "layer/CallLog.h"
#include "support/Desktop.h"
#include "support/FramePointer.h"
#include "support/GameData.h"
#include "support/TempDir.h"

namespace gametest {

class GameWorld : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        testsupport::CopyGameData(dir_.Path());
        layer::LogCallsInto(&calls_);
    }
    void TearDown() override {
        if (started_) app_.Shutdown();
        layer::LogCallsInto(nullptr);
        FakeClockTest::TearDown();
    }
    void Start() {
        ASSERT_TRUE(app_.Init());
        started_ = true;
        Frames(1);  // the window covers the display once a frame has been presented
    }
    // Frames as the game's loop runs them: waiting messages first, then the frame.
    void Frames(int n, DWORD ms = 16) {
        for (int i = 0; i < n; ++i) {
            testsupport::PumpMessages();
            Advance(ms);
            app_.Frame();
        }
    }
    // Puts the pointer where the cloud's centre is to be, in back-buffer pixels; the cloud goes there
    // at its next update.
    void PointAt(int x, int y) { testsupport::PointAtFramePixel(app_.GetHWND(), x, y); }
    void Hold(bool down) { testsupport::PushDiButton(0, down); }
    // One frame of a player's click: the pointer put on the aim in one frame (only when there is a
    // target), the button pressed in the next, let go in the one after.
    void ClickStep(bool target, const D3DXVECTOR3& aim) {
        if (clicking_ == 0 && target) {
            PointAt(int(aim.x), int(aim.y));
            clicking_ = 2;
        } else if (clicking_ == 2) {
            Hold(true);
            clicking_ = 1;
        } else if (clicking_ == 1) {
            Hold(false);
            clicking_ = 0;
        }
    }
    // The game over as a crashed turtle brings it: the game stopped, then the change of scene.
    void PostScene(int id) {
        ChangeSceneEvent* change = new ChangeSceneEvent();
        change->SetSceneId(id);
        app_.PostEvent(change, 0);
    }
    int CatchCount() { return BackgroundHolder::GetInstance()->GetBackground()->GetCatchCount(); }
    // The calls logged since the mark, each as its first word and, for plays and stops, the sound's file.
    std::vector<std::string> CallsSince(size_t mark, const std::string& kind) {
        std::vector<std::string> found;
        for (size_t i = mark; i < calls_.size(); ++i) {
            if (calls_[i].compare(0, kind.size(), kind) == 0) found.push_back(calls_[i]);
        }
        return found;
    }
    // The pointer the platform logged for a sound file when it was loaded.
    std::string SoundOf(const std::string& file) {
        for (const std::string& line : calls_) {
            if (line.compare(0, 6 + file.size(), "sound " + file) == 0) return line.substr(7 + file.size());
        }
        return "?";
    }

    testsupport::TempDir dir_;
    std::vector<std::string> calls_;
    TestApp app_;
    bool started_ = false;
    int clicking_ = 0;  // frames left of the click under way: 2 aimed, 1 pressed
};

}  // namespace gametest
