#include <gtest/gtest.h>

#include <set>

#include "BackgroundHolder.h"
#include "ClickPuff.h"
#include "CloudCursor.h"
#include "EffectManager.h"
#include "FreeFallAim.h"
#include "GameFixture.h"
#include "GameOverScene.h"
#include "SkyBackground.h"
#include "SpawnTurtleEvent.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtlePart.h"
#include "layer/Presenting.h"
#include "support/Desktop.h"
#include "support/GameData.h"
#include "support/TempDir.h"

namespace {

const DWORD kFrame = 33;  // milliseconds

// The pointer's place in window pixels for a point of the back buffer, found through the layer's own
// answers for two window points: the picture is a linear fit of the frame in the window.
class PointerMap {
public:
    explicit PointerMap(HWND window) : window_(window) {
        int width = 0, height = 0;
        testsupport::WindowSize(window, &width, &height);
        const POINT a = ClientOf(width / 4, height / 4);
        const POINT b = ClientOf(3 * width / 4, 3 * height / 4);
        scaleX_ = float(b.x - a.x) / (3 * width / 4 - width / 4);
        scaleY_ = float(b.y - a.y) / (3 * height / 4 - height / 4);
        x0_ = width / 4 - a.x / scaleX_;
        y0_ = height / 4 - a.y / scaleY_;
    }
    void MoveTo(float x, float y) {
        testsupport::MovePointer(window_, int(x0_ + (x + 0.5f) / scaleX_), int(y0_ + (y + 0.5f) / scaleY_));
    }

private:
    POINT ClientOf(int x, int y) {
        testsupport::MovePointer(window_, x, y);
        POINT point = {0, 0};
        GetCursorPos(&point);
        ScreenToClient(window_, &point);
        return point;
    }

    HWND window_;
    float scaleX_ = 1, scaleY_ = 1, x0_ = 0, y0_ = 0;
};

// The whole game, headless, on the fake clock: a falling turtle asked for every 1.5 s beside the
// game's own spawns, and the pointer put on a turtle in free fall and clicked, as a player would.
class WholeGameTest : public gametest::UnpacedGameTest {
protected:
    void AskForFallingTurtle() {
        SpawnTurtleEvent* spawn = new SpawnTurtleEvent();
        spawn->SetKind(TURTLE_FALLING);
        spawn->SetPosition(D3DXVECTOR3(320, -50, 0));
        app_.PostEvent(spawn, 0);
    }
    int LiveEffects() {
        int live = 0;
        for (int i = 0; i < EFFECT_SLOTS; ++i) live += EffectManager::GetInstance()->GetEffect(i) != nullptr;
        return live;
    }

    gametest::TestApp app_;
    gametest::FreeFallAim aim_{kFrame};
};

TEST_F(WholeGameTest, ClicksOverFallingTurtlesCatchSome) {
    ASSERT_TRUE(app_.Init());
    PointerMap pointer(app_.GetHWND());
    pointer.MoveTo(320, 400);
    std::set<Turtle*> turtlesSeen;
    int mostEffects = 0, fewestEffectsAfterMost = EFFECT_SLOTS, presses = 0;
    int pressing = 0;  // frames left of the click under way: 2 aimed, 1 pressed
    for (int frame = 0; frame < 600; ++frame) {  // 20 s of game
        if (frame % 45 == 5) AskForFallingTurtle();  // every 1.5 s
        const bool gameOver = GameOverScene::GetInstance() != nullptr;
        D3DXVECTOR3 aim;
        if (pressing == 0 && !gameOver && aim_.Next(&aim)) {
            pointer.MoveTo(aim.x, aim.y);
            pressing = 2;
        } else if (pressing == 2) {
            testsupport::PushDiButton(0, true);
            presses++;
            pressing = 1;
        } else if (pressing == 1) {
            testsupport::PushDiButton(0, false);
            pressing = 0;
        } else {
            aim_.Next(&aim);
        }
        testsupport::PumpMessages();
        Advance(kFrame);
        app_.Frame();

        for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
            Turtle* turtle = TurtleManager::GetInstance()->GetTurtle(slot);
            if (turtle != nullptr) turtlesSeen.insert(turtle);
        }
        const int effects = LiveEffects();
        if (effects > mostEffects) {
            mostEffects = effects;
            fewestEffectsAfterMost = effects;
        }
        fewestEffectsAfterMost = std::min(fewestEffectsAfterMost, effects);
    }
    const int catches = BackgroundHolder::GetInstance()->GetBackground()->GetCatchCount();
    app_.Shutdown();

    EXPECT_GE(turtlesSeen.size(), 10u);
    EXPECT_GT(presses, 5);
    EXPECT_GE(catches, 2) << presses << " clicks";
    EXPECT_GT(mostEffects, 10);
    EXPECT_LT(fewestEffectsAfterMost, mostEffects);  // effects end as well as begin
}

}  // namespace
