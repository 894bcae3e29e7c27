#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Effect.h"
#include "EffectManager.h"
#include "EffectRequestEvent.h"
#include "EventListener.h"
#include "GameOverScene.h"
#include "GameWorld.h"
#include "PlayScene.h"
#include "RankingTable.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "support/Desktop.h"
#include "support/Files.h"

namespace {

using Lines = std::vector<std::string>;

// Takes the effect requests in the place of the effect manager, when registered before it.
class RequestLog : public EventListener {
public:
    void OnEvent(Event* event) override {
        EffectRequestEvent* request = static_cast<EffectRequestEvent*>(event);
        if (request->GetEffectKind() != EFFECT_BUTTON_CLOUD) return;
        D3DXVECTOR3 at = request->GetPosition();
        EXPECT_EQ(at.x, 320);
        EXPECT_EQ(at.y, 270);
        EXPECT_EQ(request->GetScale(), 1.0f);
        buttonClouds++;
    }
    int buttonClouds = 0;
};

class GameOverSceneTest : public gametest::GameWorld {
protected:
    // The game over as a crashed turtle brings it: the game stopped, then the change of scene.
    void EnterGameOver() {
        app_.SetPlaying(false);
        PostScene(SCENE_GAMEOVER);
        Frames(1);
        ASSERT_NE(GameOverScene::GetInstance(), nullptr);
    }
    // The cloud's centre on a point: moved there in one frame, tested by the scene in the next.
    void CloudOn(int x, int y) {
        PointAt(x, y);
        Frames(2);
        D3DXVECTOR3 at = CloudCursor::GetInstance()->GetPosition();
        ASSERT_EQ(at.x, x);
        ASSERT_EQ(at.y, y);
    }
    int Effects() {
        int n = 0;
        for (int i = 0; i < EFFECT_SLOTS; ++i) n += EffectManager::GetInstance()->GetEffect(i) != nullptr;
        return n;
    }
    // What was played and stopped since the mark, by file.
    Lines Sounds(size_t mark) {
        Lines found;
        const std::string bgm = SoundOf("bgsound.mid");
        for (const std::string& line : CallsSince(mark, "")) {
            if (line == "play " + bgm || line == "stop " + bgm) found.push_back(line.substr(0, 4) + " tune");
            if (line.compare(0, 6, "dialog") == 0) found.push_back(line);
        }
        return found;
    }
    std::vector<testsupport::DialogStep> Name(const char* utf8) {
        return {testsupport::TypeText(utf8), testsupport::PressEnter()};
    }
    // A falling turtle left to crash, and the frames until its game-over screen; the turtle stays,
    // stopping the tune in every frame.
    Turtle* CrashIntoGameOver() {
        TurtleManager::GetInstance()->Spawn(TURTLE_FALLING, 320, -50, 0);
        Turtle* crashing = TurtleManager::GetInstance()->GetTurtle(0);
        for (int i = 0; i < 600 && GameOverScene::GetInstance() == nullptr; ++i) Frames(1, 33);
        EXPECT_NE(GameOverScene::GetInstance(), nullptr);
        EXPECT_FALSE(app_.IsPlaying());
        return crashing;
    }
    int ButtonClouds(D3DXVECTOR3* at = nullptr) {
        int n = 0;
        for (int i = 0; i < EFFECT_SLOTS; ++i) {
            Effect* effect = EffectManager::GetInstance()->GetEffect(i);
            if (effect == nullptr || effect->GetKind() != EFFECT_BUTTON_CLOUD) continue;
            if (at != nullptr) *at = effect->GetPosition();
            n++;
        }
        return n;
    }
};

TEST_F(GameOverSceneTest, EntryPostsTenButtonCloudsAndNoMoreWhileTheButtonIsNotHovered) {
    RequestLog log;
    app_.RegisterListener(EVENT_EFFECT_REQUEST, &log);  // before the effect manager takes them
    Start();
    PointAt(100, 100);
    EnterGameOver();
    EXPECT_EQ(log.buttonClouds, 10) << "delivered in the dispatch that made the scene";
    Frames(30);
    EXPECT_EQ(log.buttonClouds, 10);
    EXPECT_FALSE(GameOverScene::GetInstance()->IsHovered());

    // On the button a request goes out every frame; off it again, the count climbs back to ten.
    CloudOn(320, 270);
    EXPECT_TRUE(GameOverScene::GetInstance()->IsHovered());
    int hovered = log.buttonClouds;
    Frames(5);
    EXPECT_EQ(log.buttonClouds, hovered + 5);
    CloudOn(100, 100);
    Frames(20);
    EXPECT_EQ(log.buttonClouds, hovered + 5 + 1 + 10) << "the frame that saw it leave still posted one";
}

TEST_F(GameOverSceneTest, TheButtonBoxHasItsLeftAndTopEdgesInside) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{274, 248, true}, {365, 290, true}, {320, 270, true}, {366, 270, false},
                          {320, 291, false}, {273, 270, false}, {320, 247, false}};
    Start();
    EnterGameOver();
    for (const Case& c : cases) {
        CloudOn(c.x, c.y);
        EXPECT_EQ(GameOverScene::GetInstance()->IsHovered(), c.inside) << c.x << ", " << c.y;
    }
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{}) << "no button held, no dialog";
}

TEST_F(GameOverSceneTest, MovingOntoTheButtonWithTheButtonHeldOpensTheDialogAndRestarts) {
    Start();
    EnterGameOver();
    CloudOn(200, 270);
    Hold(true);
    Frames(3);
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{});
    testsupport::DialogAnswer answer(app_.GetHWND(), Name("Kim"));
    PointAt(274, 270);
    Frames(1);  // the cloud comes onto the button
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{});
    Frames(1);  // the scene sees it there, held
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{"dialog 131"});
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "Kim 0 0");
    Frames(1);
    EXPECT_NE(dynamic_cast<PlayScene*>(app_.CurrentScene()), nullptr);
    EXPECT_EQ(GameOverScene::GetInstance(), nullptr);
    Hold(false);
}

TEST_F(GameOverSceneTest, TheRestartClearsTheGameAndReadsTheRankingAgain) {
    testsupport::WriteWholeFile("rank_data.dat", "Lee 0 9");
    Start();
    for (int i = 0; i < 4; ++i) BackgroundHolder::GetInstance()->GetBackground()->AddCatch();
    EnterGameOver();
    CloudOn(320, 270);
    ASSERT_GT(Effects(), 0);
    ASSERT_FALSE(app_.IsPlaying());

    testsupport::DialogAnswer answer(app_.GetHWND(), Name("Park"));
    size_t mark = calls_.size();
    Hold(true);
    Frames(2);  // the cursor takes the press, then the scene sees it
    EXPECT_EQ(Sounds(mark), (Lines{"dialog 131", "stop tune", "play tune"}));
    EXPECT_TRUE(app_.IsPlaying());
    EXPECT_EQ(CatchCount(), 0);
    EXPECT_EQ(Effects(), 0) << "the requests of this frame are delivered at the next";
    EXPECT_NE(GameOverScene::GetInstance(), nullptr) << "the change comes with the next frame's events";
    EXPECT_EQ(RankingTable::GetInstance()->GetCount(), 2);
    EXPECT_STREQ(RankingTable::GetInstance()->GetName(0), "Lee");
    EXPECT_STREQ(RankingTable::GetInstance()->GetName(1), "Park");
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "Lee 0 9\nPark 0 4");
    Frames(1);
    EXPECT_NE(dynamic_cast<PlayScene*>(app_.CurrentScene()), nullptr);
    Hold(false);
}

// The crashed turtle stops the tune in every frame until the restart deletes it, ahead of the turtles'
// update in that frame: the tune that the new sky starts plays on.
TEST_F(GameOverSceneTest, TheCrashedTurtleIsGoneBeforeItCanStopTheNewTune) {
    Start();
    Turtle* crashed = CrashIntoGameOver();
    ASSERT_TRUE(crashed != nullptr && crashed->keepUpdating);
    CloudOn(320, 270);
    size_t mark = calls_.size();
    Frames(1);
    ASSERT_EQ(Sounds(mark), Lines{"stop tune"}) << "the crashed turtle, still there";

    testsupport::DialogAnswer answer(app_.GetHWND(), Name("Choi"));
    mark = calls_.size();
    Hold(true);
    Frames(2);
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(Sounds(mark), (Lines{"stop tune", "dialog 131", "stop tune", "play tune"}))
        << "the frame before the press still had the crashed turtle";
    for (int slot = 0; slot < TURTLE_SLOTS; ++slot) EXPECT_EQ(TurtleManager::GetInstance()->GetTurtle(slot), nullptr);
    mark = calls_.size();
    Frames(60);
    EXPECT_EQ(Sounds(mark), Lines{});
    Hold(false);
}

// The hover reset the count of clouds posted, so the restart's own update posts one more; it comes to
// the new game, where no game-over scene is, and fades and rises until its 0.4 s are over.
TEST_F(GameOverSceneTest, TheOneButtonCloudPostedAfterTheRestartFadesOverTheNewGame) {
    Start();
    EnterGameOver();
    CloudOn(320, 270);
    testsupport::DialogAnswer answer(app_.GetHWND(), Name("Jung"));
    Hold(true);
    Frames(2);
    ASSERT_EQ(answer.Answered(), 1);
    ASSERT_EQ(ButtonClouds(), 0);

    Frames(1);  // the new play scene, then the request
    ASSERT_NE(dynamic_cast<PlayScene*>(app_.CurrentScene()), nullptr);
    D3DXVECTOR3 at;
    ASSERT_EQ(ButtonClouds(&at), 1);
    int alive = 16;  // milliseconds of frame time it has seen
    while (alive < 1000) {
        const float before = at.y;
        Frames(1, 20);
        if (ButtonClouds(&at) == 0) break;
        EXPECT_LT(at.y, before) << alive;
        alive += 20;
    }
    EXPECT_GE(alive, 380);
    EXPECT_LT(alive, 400);
    Hold(false);
}

}  // namespace
