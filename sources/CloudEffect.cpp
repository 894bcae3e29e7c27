#include "CloudEffect.h"

#include <stdlib.h>

#include "CloudFrames.h"

namespace {
const float LIFE = 0.6f;
}

CloudEffect::CloudEffect() : m_frame(0), m_spin(true), m_growth(0.0f) {}

CloudEffect::~CloudEffect() {}

bool CloudEffect::Init() {
    Effect::Init();
    m_frame = rand() % 4;
    CloudFrames::SetSource(&m_source, m_frame);
    LoadTexture("mouse_cloud.dds");
    m_position.x += rand() % 30 - 15;
    m_position.y += rand() % 30 - 15;
    m_growth = m_effectScale;
    m_effectScale = m_effectScale * ((rand() % 2) * 0.1f);
    m_spin = (rand() % 2) != 0;
    m_angleDegrees = (float)(rand() % 360);
    m_life = LIFE;
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(m_effectScale);
    return true;
}

void CloudEffect::Release() {
    Effect::Release();
}

bool CloudEffect::Update() {
    float dt = FrameTime();
    m_life -= dt;
    if (m_life <= 0) return false;
    SetColor(FadeColor(m_life, LIFE, m_kind == EFFECT_WHITE_CLOUD));
    Turn(m_spin, dt);
    m_effectScale += dt * m_growth;
    Effect::Update();
    return true;
}

void CloudEffect::Draw() {
    Effect::Draw();
}
