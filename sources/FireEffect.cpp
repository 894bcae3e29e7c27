#include "FireEffect.h"

#include <stdlib.h>

FireEffect::FireEffect() : m_drop(0.0f) {}

FireEffect::~FireEffect() {}

bool FireEffect::Init() {
    Effect::Init();
    m_life = 0.1f;
    m_effectScale = 1.5f;
    m_drop = 10.0f;
    m_position.y += m_drop;
    m_source.Set(0, 0, 32, 32);
    LoadTexture("Effect_Fire.dds");
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(1.5f);
    SetColor(D3DCOLOR_ARGB(100 + rand() % 100, 0xff, 0xff, 0xff));
    return true;
}

void FireEffect::Release() {
    Effect::Release();
}

bool FireEffect::Update() {
    m_life -= FrameTime();
    if (m_life <= 0) return false;
    Effect::Update();
    return true;
}

void FireEffect::Draw() {
    Effect::Draw();
}
