#include "CloudCursor.h"

#include <stdlib.h>

#include "ClickPuff.h"
#include "Effect.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"
#include "SoundManager.h"

CloudCursor::CloudCursor() : m_rainTimer(0.0f), m_puffs(new ClickPuff[CLICK_PUFFS]), m_buttonHeld(false) {
    m_cursorPoint.x = 0;
    m_cursorPoint.y = 0;
}

CloudCursor::~CloudCursor() {
    delete[] m_puffs;
}

bool CloudCursor::Init() {
    m_frames = new Rect[1];
    m_frames[0].Set(0, 0, 131, 131);
    LoadTexture("cloud.dds");
    m_source.Assign(m_frames[0]);
    m_hitWidth = 68;
    m_hitHeight = 68;
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(0.25f);
    SetColor(0xD2FFFFFF);
    return true;
}

void CloudCursor::Release() {
    delete[] m_puffs;
    m_puffs = NULL;
    Sprite::Release();
}

bool CloudCursor::Update() {
    for (int i = 0; i < CLICK_PUFFS && m_puffs != NULL; ++i) {
        if (m_puffs[i].IsAlive()) m_puffs[i].Update();
    }

    GameApp* app = GameApp::GetInstance();
    GetCursorPos(&m_cursorPoint);
    ScreenToClient(app->GetHWND(), &m_cursorPoint);
    m_position = D3DXVECTOR3((float)m_cursorPoint.x, (float)m_cursorPoint.y, 0);

    m_rainTimer -= app->GetFrameTime();
    if (m_rainTimer <= 0) {
        EffectRequestEvent* request = new EffectRequestEvent();
        request->SetPosition(m_position);
        request->SetScale(0.5f);
        request->SetEffectKind(EFFECT_WHITE_CLOUD);
        app->PostEvent(request, 0);
        m_rainTimer = (rand() % 3) * 0.15f;
    }

    BoundedSprite::Update();
    return true;
}

// The puffs lie under the cloud.
void CloudCursor::Draw() {
    for (int i = 0; i < CLICK_PUFFS && m_puffs != NULL; ++i) {
        if (m_puffs[i].IsAlive()) m_puffs[i].Draw();
    }
    Sprite::Draw();
}

void CloudCursor::OnKey(int, int) {}

// Only the left button, and only the byte 0x80, counts as pressed.
void CloudCursor::OnMouse(DIMOUSESTATE state) {
    BYTE left = state.rgbButtons[0];
    if (left == 0x80) {
        if (m_buttonHeld) return;
        m_buttonHeld = true;
        LaunchPuff();
        SoundManager::GetInstance()->Play(SOUND_CLOUD);
    } else {
        m_buttonHeld = false;
        if (m_frames != NULL) m_source.Assign(m_frames[0]);
    }
}

bool CloudCursor::IsButtonHeld() {
    return m_buttonHeld;
}

ClickPuff* CloudCursor::GetPuff(int i) {
    if (m_puffs == NULL || i < 0 || i >= CLICK_PUFFS) return NULL;
    return &m_puffs[i];
}

// The first dead puff starts at the cloud's position of the last Update; with none free, none starts.
void CloudCursor::LaunchPuff() {
    for (int i = 0; i < CLICK_PUFFS && m_puffs != NULL; ++i) {
        if (!m_puffs[i].IsAlive()) {
            m_puffs[i].SetPosition(m_position);
            m_puffs[i].Init();
            return;
        }
    }
}
