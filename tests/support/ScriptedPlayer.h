#pragma once

// A player for long runs of the real game: the pointer wanders over the sky and the left button goes
// down and up at random; at each game-over screen it waits a second, goes to the button and holds
// the left button there, and types a name into the dialog. Its own random numbers leave the game's
// rand() alone.
#include <windows.h>

#include <random>

#include "GameOverScene.h"
#include "support/Desktop.h"
#include "support/FramePointer.h"

namespace testsupport {

class ScriptedPlayer {
public:
    ScriptedPlayer(HWND window, unsigned seed, const char* name)
        : window_(window), random_(seed), answer_(window, {TypeText(name), PressEnter()}) {}
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // The input for the next frame.
    void Step() {
        frame_++;
        if (GameOverScene::GetInstance() != nullptr) {
            if (++overFrames_ > 60) {
                MoveTo(320, 270);
                Button(true);
            }
            return;
        }
        overFrames_ = 0;
        if (frame_ % 40 == 0) {
            targetX_ = Between(20, 620);
            targetY_ = Between(40, 230);  // above the game-over button
        }
        x_ += (targetX_ - x_) * 0.2f;
        y_ += (targetY_ - y_) * 0.2f;
        MoveTo(int(x_), int(y_));
        Button(held_ ? Between(0, 3) != 0 : Between(0, 8) == 0);
    }
    int Clicks() const { return clicks_; }
    int NamesEntered() const { return answer_.Answered(); }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    void Button(bool down) {
        if (down == held_) return;
        PushDiButton(0, down);
        held_ = down;
        clicks_ += down;
    }
    void MoveTo(int x, int y) { PointAtFramePixel(window_, x, y); }

    HWND window_;
    std::mt19937 random_;
    DialogAnswer answer_;
    int frame_ = 0;
    int overFrames_ = 0;
    int clicks_ = 0;
    bool held_ = false;
    float x_ = 320, y_ = 120;
    int targetX_ = 320, targetY_ = 120;
};

}  // namespace testsupport
