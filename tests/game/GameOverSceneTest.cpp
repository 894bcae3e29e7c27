#include <gtest/gtest.h>

#include <vector>

#include "ChangeSceneEvent.h"
#include "EffectRequestEvent.h"
#include "EventListener.h"
#include "GameFixture.h"
#include "GameOverScene.h"
#include "PlayScene.h"
#include "support/TempDir.h"

namespace {

using gametest::FakeClockTest;
using gametest::TestApp;

struct Request {
    float x, y, scale;
    int kind;
};

// Takes the effect requests in the place of the effect manager and keeps the button clouds; the
// cloud cursor's rain goes by.
class RequestLog : public EventListener {
public:
    void OnEvent(Event* event) override {
        EffectRequestEvent* request = static_cast<EffectRequestEvent*>(event);
        if (request->GetEffectKind() != EFFECT_BUTTON_CLOUD) return;
        D3DXVECTOR3 at = request->GetPosition();
        requests.push_back({at.x, at.y, request->GetScale(), request->GetEffectKind()});
    }
    std::vector<Request> requests;
};

class GameOverSceneTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        // Registered first, the log keeps the requests from the effect manager that Init makes.
        app.RegisterListener(EVENT_EFFECT_REQUEST, &log);
        app.Init();
    }
    void TearDown() override {
        app.Shutdown();
        FakeClockTest::TearDown();
    }
    void EnterGameOver() {
        ChangeSceneEvent* change = new ChangeSceneEvent();
        change->SetSceneId(SCENE_GAMEOVER);
        app.PostEvent(change, 0);
        Frame();
    }
    void Frame() {
        Advance(16);
        app.Frame();
    }

    testsupport::TempDir dir;
    TestApp app;
    RequestLog log;
};

TEST_F(GameOverSceneTest, EnteringPostsTenButtonCloudsDeliveredBeforeItsFirstUpdate) {
    EXPECT_EQ(GameOverScene::GetInstance(), nullptr);
    app.ChangeScene(SCENE_GAMEOVER);
    GameOverScene* scene = dynamic_cast<GameOverScene*>(app.CurrentScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameOverScene::GetInstance(), scene);
    EXPECT_FALSE(scene->IsHovered());
    EXPECT_TRUE(log.requests.empty()) << "posted, delivered at the next dispatch";
    app.ChangeScene(SCENE_PLAY);
    EXPECT_EQ(GameOverScene::GetInstance(), nullptr);
    ASSERT_EQ(log.requests.size(), 0u);
    app.DispatchEvents();
    ASSERT_EQ(log.requests.size(), 10u);
    for (const Request& r : log.requests) {
        EXPECT_EQ(r.x, 320);
        EXPECT_EQ(r.y, 270);
        EXPECT_EQ(r.scale, 1.0f);
        EXPECT_EQ(r.kind, 7);
    }
}

TEST_F(GameOverSceneTest, TheTenCloudsComeInTheDispatchThatMakesTheSceneAndNoMoreWhileNotHovered) {
    EnterGameOver();
    ASSERT_NE(GameOverScene::GetInstance(), nullptr);
    EXPECT_EQ(log.requests.size(), 10u);
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(log.requests.size(), 10u);
    EXPECT_FALSE(GameOverScene::GetInstance()->IsHovered());
}

}  // namespace
