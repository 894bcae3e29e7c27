#include "Effect.h"

#include "GameApp.h"

Effect::Effect() : m_kind(0), m_life(0.0f), m_effectScale(0.0f), m_angleDegrees(0.0f), m_target(NULL) {}

Effect::~Effect() {}

bool Effect::Init() {
    return true;
}

void Effect::Release() {
    Sprite::Release();
}

bool Effect::Update() {
    SetAngleDegrees(m_angleDegrees);
    SetScale(m_effectScale);
    BoundedSprite::Update();
    return true;
}

void Effect::Draw() {
    Sprite::Draw();
}

void Effect::SetKind(int kind) {
    m_kind = kind;
}

void Effect::SetEffectScale(float scale) {
    m_effectScale = scale;
}

void Effect::SetTarget(Sprite* target) {
    m_target = target;
}

int Effect::GetKind() {
    return m_kind;
}

Sprite* Effect::GetTarget() {
    return m_target;
}

D3DCOLOR Effect::FadeColor(float life, float startLife, bool white) {
    float a = life / startLife * 100.0f * 2.55f;
    DWORD alpha = (DWORD)(int)a & 0xff;
    return (alpha << 24) | (white ? 0xffffffu : 0u);
}

float Effect::FrameTime() {
    return GameApp::GetInstance()->GetFrameTime();
}

void Effect::Turn(bool spin, float dt) {
    if (spin) {
        m_angleDegrees += 80 * dt;
    } else {
        m_angleDegrees -= 80 * dt;
    }
}
