#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangeSceneEvent.h"
#include "GameFixture.h"
#include "GameOverScene.h"
#include "InGameScene.h"
#include "PlayScene.h"
#include "layer/FrameCapture.h"
#include "support/Desktop.h"

namespace {

using gametest::FakeClockTest;
using gametest::TestApp;

std::vector<std::string> g_log;

// A scene that logs its life and, on its first update, can ask for another scene.
class LogScene : public Scene {
public:
    explicit LogScene(int nextScene = 0) : m_nextScene(nextScene) {}
    ~LogScene() override { g_log.push_back("deleted"); }
    bool Init() override {
        g_log.push_back("init");
        return true;
    }
    void Release() override { g_log.push_back("release"); }
    bool Update() override {
        g_log.push_back("update@" + std::to_string(GameApp::GetInstance()->GetTotalTime()));
        if (m_nextScene != 0) {
            ChangeSceneEvent* change = new ChangeSceneEvent();
            change->SetSceneId(m_nextScene);
            GameApp::GetInstance()->PostEvent(change, 0);
            m_nextScene = 0;
        }
        return true;
    }
    void Draw() override { g_log.push_back("draw"); }

private:
    int m_nextScene;
};

class GameAppTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        g_log.clear();
    }
    void Start() {
        ASSERT_TRUE(app.Init());
        ASSERT_NE(app.GetHWND(), nullptr);
    }
    void FrameAfter(DWORD ms) {
        Advance(ms);
        app.Frame();
    }
    TestApp app;
};

TEST_F(GameAppTest, ConstructedWithoutSceneAtScaleOne) {
    EXPECT_EQ(GameApp::GetInstance(), &app);
    EXPECT_EQ(app.CurrentScene(), nullptr);
    EXPECT_FALSE(app.IsPlaying());
    EXPECT_EQ(app.GetSpriteScale(), 1.0f);
    EXPECT_EQ(app.GetHWND(), nullptr);
}

TEST_F(GameAppTest, InstanceIsWithdrawnWithTheApplication) {
    {
        TestApp other;
        EXPECT_EQ(GameApp::GetInstance(), &other);
    }
    EXPECT_EQ(GameApp::GetInstance(), nullptr);
}

TEST_F(GameAppTest, InitOpensTheWindowEntersPlayAndSetsPlaying) {
    Start();
    EXPECT_TRUE(app.IsPlaying());
    EXPECT_NE(dynamic_cast<PlayScene*>(app.CurrentScene()), nullptr);
    testsupport::WindowView window;
    ASSERT_TRUE(testsupport::ViewWindow(app.GetHWND(), &window));
    // The display switch makes the window cover the display, with the 640 x 480 back buffer scaled.
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
    EXPECT_TRUE(window.coversDisplay);
    app.Frame();
    layer::FramePixels frame;
    ASSERT_TRUE(layer::ReadPresentedFrame(&frame));
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.At(639, 479), 0xff282828u) << "the clear colour";
    int inked = 0;  // the time and frame-rate line at the top left
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 200; ++x) inked += frame.At(x, y) != 0xff282828u;
    }
    EXPECT_GT(inked, 30);
    EXPECT_TRUE(window.borderless);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(window.title, "ZORVANE");
    app.Shutdown();
    EXPECT_EQ(app.CurrentScene(), nullptr);
}

TEST_F(GameAppTest, FrameWithoutSceneOnlyTicksAndDispatches) {
    app.FrameTimer::Init();
    app.RegisterListener(EVENT_CHANGE_SCENE, &app);
    ChangeSceneEvent* change = new ChangeSceneEvent();
    change->SetSceneId(SCENE_PLAY);
    app.PostEvent(change, 0.5f);
    FrameAfter(250);
    EXPECT_FLOAT_EQ(app.GetTotalTime(), 0.25f);
    EXPECT_EQ(app.CurrentScene(), nullptr);
    FrameAfter(250);
    EXPECT_NE(dynamic_cast<PlayScene*>(app.CurrentScene()), nullptr);
    app.Shutdown();
}

TEST_F(GameAppTest, SceneUpdatesThenDrawsAndAChangeWaitsForTheNextDispatch) {
    Start();
    LogScene* scene = new LogScene(SCENE_PLAY);
    app.PutScene(scene);
    FrameAfter(500);
    EXPECT_EQ(app.CurrentScene(), scene);
    FrameAfter(500);
    EXPECT_NE(dynamic_cast<PlayScene*>(app.CurrentScene()), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update@" + std::to_string(0.5f), "draw", "release", "deleted"}));
    app.Shutdown();
}

// The scene each id makes, by its class.
const char* SceneName(Scene* scene) {
    if (scene == nullptr) return "none";
    if (dynamic_cast<PlayScene*>(scene) != nullptr) return "play";
    if (dynamic_cast<GameOverScene*>(scene) != nullptr) return "game over";
    if (dynamic_cast<InGameScene*>(scene) != nullptr) return "picture";
    return "other";
}

struct SceneCase {
    int id;
    std::string made;
};

TEST_F(GameAppTest, ChangeSceneAlwaysRemovesTheOldSceneFirst) {
    const SceneCase cases[] = {{SCENE_PLAY, "play"}, {SCENE_GAMEOVER, "game over"}, {SCENE_INGAME, "picture"},
                               {SCENE_PLAY, "play"}, {0, "none"},  {1, "none"}, {6, "none"}, {-3, "none"}};
    Start();
    for (const SceneCase& c : cases) {
        app.PutScene(new LogScene());
        g_log.clear();
        app.ChangeScene(c.id);
        EXPECT_EQ(g_log, (std::vector<std::string>{"release", "deleted"})) << "id " << c.id;
        EXPECT_EQ(SceneName(app.CurrentScene()), c.made) << "id " << c.id;
    }
    // The same id again makes a fresh scene.
    app.ChangeScene(SCENE_GAMEOVER);
    app.ChangeScene(SCENE_GAMEOVER);
    EXPECT_STREQ(SceneName(app.CurrentScene()), "game over");
    EXPECT_EQ(GameOverScene::GetInstance(), app.CurrentScene());
    app.Shutdown();
    EXPECT_EQ(GameOverScene::GetInstance(), nullptr);
}

TEST_F(GameAppTest, ShutdownReleasesAndDeletesTheCurrentScene) {
    Start();
    app.PutScene(new LogScene());
    g_log.clear();
    app.Shutdown();
    EXPECT_EQ(g_log, (std::vector<std::string>{"release", "deleted"}));
    EXPECT_EQ(app.CurrentScene(), nullptr);
}

TEST_F(GameAppTest, QuitSceneLeavesNoSceneAndEndsTheLoop) {
    Start();
    app.ChangeScene(SCENE_QUIT);
    EXPECT_EQ(app.CurrentScene(), nullptr);
    app.Run();
    EXPECT_FALSE(testsupport::WindowOnDesktop(app.GetHWND()));
    app.Shutdown();
}

TEST_F(GameAppTest, QuitEventEndsTheLoopBetweenFrames) {
    Start();
    LogScene* scene = new LogScene(SCENE_QUIT);
    app.PutScene(scene);
    app.Run();
    ASSERT_GE(g_log.size(), 4u);
    EXPECT_EQ(g_log[2], "release");
    EXPECT_EQ(app.CurrentScene(), nullptr);
    app.Shutdown();
}

struct CloseCase {
    const char* name;
    bool windowEvent;
};

TEST_F(GameAppTest, CloseRequestFromTheDesktopEndsRun) {
    const CloseCase cases[] = {{"quit request", false}, {"window close", true}};
    for (const CloseCase& c : cases) {
        TestApp run;
        ASSERT_TRUE(run.Init());
        if (c.windowEvent) {
            testsupport::PushCloseBox(run.GetHWND());
        } else {
            testsupport::PushQuitRequest();
        }
        run.Run();
        EXPECT_FALSE(testsupport::WindowOnDesktop(run.GetHWND())) << c.name;
        run.Shutdown();
    }
}

}  // namespace
