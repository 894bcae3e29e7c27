#include "ClickPuff.h"

#include <stdlib.h>

#include "Effect.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"

ClickPuff::ClickPuff() : m_alive(false), m_life(0.0f), m_spawnTimer(0.0f), m_alpha(0.0f) {}

ClickPuff::~ClickPuff() {}

// The launch; the caller has set the position. The spawn timer keeps what it had.
bool ClickPuff::Init() {
    m_alive = true;
    m_life = 0.5f;
    m_alpha = 230.0f;
    int n = rand() % 6 + 1;
    m_source.Set((n % 3) * 131, (n / 3) * 131, 131, 131);
    LoadTexture("cloud.dds");
    SetUseGlobalScale(false);
    SetScale(0.2f);
    SetFadeColor();
    Sprite::Init();
    return true;
}

void ClickPuff::Release() {
    Sprite::Release();
}

// A life of exactly 0 is still alive; the puff dies once its life is below 0.
bool ClickPuff::Update() {
    float dt = GameApp::GetInstance()->GetFrameTime();
    m_life -= dt;
    if (m_life < 0) {
        m_alive = false;
        return true;
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer < 0) {
        EffectRequestEvent* request = new EffectRequestEvent();
        request->SetPosition(m_position);
        request->SetScale(0.3f);
        request->SetEffectKind(EFFECT_WHITE_CLOUD);
        GameApp::GetInstance()->PostEvent(request, 0);
        m_spawnTimer = 0.1f;
    }
    m_alpha -= 400 * dt;
    SetFadeColor();
    BoundedSprite::Update();
    return true;
}

void ClickPuff::Draw() {
    Sprite::Draw();
}

bool ClickPuff::IsAlive() {
    return m_alive;
}

void ClickPuff::SetFadeColor() {
    SetColor(D3DCOLOR_ARGB((int)m_alpha, 0xff, 0xff, 0xff));
}
