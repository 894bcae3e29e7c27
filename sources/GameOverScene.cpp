#include "GameOverScene.h"

#include "BackgroundHolder.h"
#include "ChangeSceneEvent.h"
#include "CloudCursor.h"
#include "EffectManager.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"
#include "RankingDialogProc.h"
#include "RankingTable.h"
#include "SoundManager.h"
#include "TurtleInfoPanel.h"
#include "TurtleManager.h"

namespace {

const int BUTTON_CLOUDS = 10;

}  // namespace

GameOverScene::GameOverScene() : m_cloudsPosted(0), m_hovered(false) {}

GameOverScene::~GameOverScene() {}

bool GameOverScene::Init() {
    m_frames = new Rect[2];
    m_frames[0].Set(0, 0, 480, 94);
    m_frames[1].Set(0, 94, 92, 43);

    SetPosition(D3DXVECTOR3(320, 270, 0));
    m_hitWidth = 92;
    m_hitHeight = 43;

    LoadTexture("gameover.dds");
    Sprite::Init();

    for (int i = 0; i < BUTTON_CLOUDS; i++) PostButtonCloud();
    return true;
}

void GameOverScene::Release() {
    Sprite::Release();
}

bool GameOverScene::Update() {
    BoundedSprite::Update();
    HandleButton();
    if (m_cloudsPosted < BUTTON_CLOUDS) PostButtonCloud();
    return true;
}

void GameOverScene::Draw() {
    SetPosition(D3DXVECTOR3(320, 160, 0));
    m_source.Assign(m_frames[0]);
    Sprite::Draw();

    SetPosition(D3DXVECTOR3(320, 270, 0));
    m_source.Assign(m_frames[1]);
    Sprite::Draw();
}

// The scene updates before the input poll, so this sees the cursor as the previous frame left it.
void GameOverScene::HandleButton() {
    m_source.Assign(m_frames[1]);
    SetHitSizeFromSource();
    BoundedSprite::Update();

    CloudCursor* cursor = CloudCursor::GetInstance();
    if (cursor == NULL || !HitTest(cursor->GetHitBox())) {
        m_hovered = false;
        return;
    }
    m_hovered = true;
    m_cloudsPosted = 0;
    if (!cursor->IsButtonHeld()) return;

    DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(IDD_RANKING), GameApp::GetInstance()->GetHWND(),
                    RankingDialogProc, 0);
    Restart();
}

bool GameOverScene::IsHovered() {
    return m_hovered;
}

void GameOverScene::PostButtonCloud() {
    EffectRequestEvent* request = new EffectRequestEvent();
    request->SetPosition(m_position);
    request->SetScale(1.0f);
    request->SetEffectKind(EFFECT_BUTTON_CLOUD);
    GameApp::GetInstance()->PostEvent(request, 0);
    m_cloudsPosted++;
}

// Runs after the dialog has ended; the new play scene comes with the next frame's events.
void GameOverScene::Restart() {
    SoundManager::GetInstance()->Stop(SOUND_BGM);
    GameApp::GetInstance()->SetPlaying(true);
    BackgroundHolder::GetInstance()->Release();
    BackgroundHolder::GetInstance()->Init();
    TurtleManager::GetInstance()->ClearAll();
    EffectManager::GetInstance()->ClearAll();
    TurtleInfoPanel::GetInstance()->Init();

    ChangeSceneEvent* change = new ChangeSceneEvent();
    change->SetSceneId(SCENE_PLAY);
    GameApp::GetInstance()->PostEvent(change, 0);

    RankingTable::GetInstance()->Release();
    RankingTable::GetInstance()->Init();
}
