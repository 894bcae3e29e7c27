#include "PungEffect.h"

namespace {
const float LIFE = 0.5f;
}

PungEffect::PungEffect() : m_growth(0.0f) {}

PungEffect::~PungEffect() {}

bool PungEffect::Init() {
    Effect::Init();
    m_life = LIFE;
    m_growth = 5.0f;
    m_position.y -= 10.0f;
    m_source.Set(0, 0, 32, 32);
    LoadTexture("Effect_Pung.dds");
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(m_effectScale);
    return true;
}

void PungEffect::Release() {
    Effect::Release();
}

bool PungEffect::Update() {
    float dt = FrameTime();
    m_life -= dt;
    if (m_life <= 0) return false;
    SetColor(FadeColor(m_life, LIFE, true));
    m_effectScale += dt * m_growth;
    Effect::Update();
    return true;
}

void PungEffect::Draw() {
    Effect::Draw();
}
