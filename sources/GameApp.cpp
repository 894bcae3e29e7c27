#include "GameApp.h"

#include "BackgroundHolder.h"
#include "BackgroundSet.h"
#include "CatchManager.h"
#include "ChangeSceneEvent.h"
#include "CloudCursor.h"
#include "DifficultyManager.h"
#include "EffectManager.h"
#include "Event.h"
#include "GameOverScene.h"
#include "GraphicsDevice.h"
#include "InGameScene.h"
#include "InputManager.h"
#include "PlayScene.h"
#include "RankingTable.h"
#include "SafeRelease.h"
#include "Scene.h"
#include "SoundManager.h"
#include "TextureManager.h"
#include "TurtleInfoPanel.h"
#include "TurtleManager.h"

#include <string.h>

GameApp::GameApp()
    : m_scene(NULL),
      m_graphicsDevice(NULL),
      m_inputManager(NULL),
      m_textureManager(NULL),
      m_catchManager(NULL),
      m_cloudCursor(NULL),
      m_soundManager(NULL),
      m_backgroundSet(NULL),
      m_effectManager(NULL),
      m_turtleManager(NULL),
      m_turtleInfoPanel(NULL),
      m_backgroundHolder(NULL),
      m_rankingTable(NULL),
      m_difficultyManager(NULL),
      m_playing(false),
      m_spriteScale(1.0f) {}

GameApp::~GameApp() {}

bool GameApp::Init() {
    m_playing = false;
    MainWindow::Create();
    EventManager::Init();
    FrameTimer::Init();
    RegisterListener(EVENT_CHANGE_SCENE, this);

    m_graphicsDevice = new GraphicsDevice();
    m_graphicsDevice->Init();
    m_inputManager = new InputManager();
    m_inputManager->Init();
    m_textureManager = new TextureManager();
    m_textureManager->Init();
    m_soundManager = new SoundManager();
    m_soundManager->Init();
    m_catchManager = new CatchManager();
    m_catchManager->Init();
    m_cloudCursor = new CloudCursor();
    m_cloudCursor->Init();
    m_backgroundSet = new BackgroundSet();
    m_backgroundSet->Init();
    m_effectManager = new EffectManager();
    m_effectManager->Init();
    m_turtleManager = new TurtleManager();
    m_turtleManager->Init();
    m_turtleInfoPanel = new TurtleInfoPanel();
    m_turtleInfoPanel->Init();
    m_backgroundHolder = new BackgroundHolder();
    m_backgroundHolder->Init();
    m_rankingTable = new RankingTable();
    m_rankingTable->Init();
    m_difficultyManager = new DifficultyManager();
    m_difficultyManager->Init();

    ChangeScene(SCENE_PLAY);
    m_playing = true;
    InputManager::GetInstance()->SetListener(m_cloudCursor);
    return true;
}

// The first peek leaves what it finds for the loop, so a message waiting at the start is not lost.
void GameApp::Run() {
    MSG msg;
    memset(&msg, 0, sizeof(msg));
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
    while (msg.message != WM_QUIT) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            GetMessageA(&msg, NULL, 0, 0);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            Frame();
        }
    }
}

void GameApp::Frame() {
    Tick();
    DispatchEvents();
    if (m_scene == NULL) return;

    m_scene->Update();
    if (m_catchManager != NULL) m_catchManager->Update();
    if (m_graphicsDevice != NULL) m_graphicsDevice->Update();
    if (m_inputManager != NULL) m_inputManager->Poll();
    if (m_cloudCursor != NULL) m_cloudCursor->Update();
    if (m_backgroundSet != NULL) m_backgroundSet->Update();
    if (m_effectManager != NULL) m_effectManager->Update();
    if (m_turtleManager != NULL) m_turtleManager->Update();
    if (m_turtleInfoPanel != NULL) m_turtleInfoPanel->Update();
    if (m_backgroundHolder != NULL) m_backgroundHolder->Update();
    if (m_difficultyManager != NULL) m_difficultyManager->Update();
    if (m_rankingTable != NULL) m_rankingTable->Update();

    // A manager that was never made (a frame without Init) is skipped.
    if (m_graphicsDevice != NULL) m_graphicsDevice->BeginFrame();
    if (m_backgroundHolder != NULL) m_backgroundHolder->Draw();
    if (m_backgroundSet != NULL) m_backgroundSet->Draw();
    if (m_turtleManager != NULL) m_turtleManager->Draw();
    if (m_effectManager != NULL) m_effectManager->Draw();
    m_scene->Draw();
    if (m_turtleInfoPanel != NULL) m_turtleInfoPanel->Draw();
    if (m_difficultyManager != NULL) m_difficultyManager->Draw();
    if (m_rankingTable != NULL) m_rankingTable->Draw();
    if (m_cloudCursor != NULL) m_cloudCursor->Draw();
    if (m_graphicsDevice != NULL) {
        m_graphicsDevice->DrawTextFormat(0, 0, 0xff555555, "Time:%2.1f    FPS:%2.1f", (double)GetTotalTime(),
                                         (double)GetFPS());
        m_graphicsDevice->EndFrame();
    }
}

// The current scene goes first, before the managers it draws through.
void GameApp::Shutdown() {
    ReleaseAndDelete(m_scene);

    // A manager that was never made (Shutdown without Init) is skipped.
    ReleaseAndDelete(m_difficultyManager);
    ReleaseAndDelete(m_rankingTable);
    ReleaseAndDelete(m_backgroundHolder);
    ReleaseAndDelete(m_turtleInfoPanel);
    ReleaseAndDelete(m_turtleManager);
    ReleaseAndDelete(m_effectManager);
    ReleaseAndDelete(m_backgroundSet);
    ReleaseAndDelete(m_cloudCursor);
    ReleaseAndDelete(m_catchManager);
    ReleaseAndDelete(m_soundManager);
    ReleaseAndDelete(m_textureManager);
    ReleaseAndDelete(m_inputManager);
    ReleaseAndDelete(m_graphicsDevice);

    EventManager::Release();
    FrameTimer::Release();
    MainWindow::Release();
}

void GameApp::OnEvent(Event* event) {
    if (event->GetType() == EVENT_CHANGE_SCENE) ChangeScene(static_cast<ChangeSceneEvent*>(event)->GetSceneId());
}

void GameApp::ChangeScene(int sceneId) {
    ReleaseAndDelete(m_scene);

    Scene* scene = NULL;
    switch (sceneId) {
    case SCENE_INGAME:
        scene = new InGameScene();
        break;
    case SCENE_PLAY:
        scene = new PlayScene();
        break;
    case SCENE_GAMEOVER:
        scene = new GameOverScene();
        break;
    case SCENE_QUIT:
        PostMessageA(GetHWND(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }

    if (scene != NULL) {
        m_scene = scene;
        m_scene->Init();
    }
}

void GameApp::SetPlaying(bool playing) {
    m_playing = playing;
}

bool GameApp::IsPlaying() {
    return m_playing;
}

float GameApp::GetSpriteScale() {
    return m_spriteScale;
}
