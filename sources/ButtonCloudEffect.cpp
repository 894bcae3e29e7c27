#include "ButtonCloudEffect.h"

#include <stdlib.h>

#include "CloudFrames.h"
#include "GameOverScene.h"

namespace {
const float LIFE = 0.4f;
}

ButtonCloudEffect::ButtonCloudEffect()
    : m_frame(0),
      m_spin(true),
      m_growth(0.0f),
      m_fading(false),
      m_riseSpeed(0.0f),
      m_upperLimit(0.0f),
      m_lowerLimit(0.0f),
      m_growing(false) {}

ButtonCloudEffect::~ButtonCloudEffect() {}

// No colour is set: the cloud stays opaque white until it fades.
bool ButtonCloudEffect::Init() {
    Effect::Init();
    m_frame = rand() % 4;
    CloudFrames::SetSource(&m_source, m_frame);
    LoadTexture("mouse_cloud.dds");
    m_position.x += rand() % 100 - 50;
    m_position.y += rand() % 30 - 15;
    m_growth = m_effectScale + (rand() % 500 + 100) * 0.001f;
    m_effectScale = m_effectScale * ((rand() % 2) * 0.2f);
    m_spin = (rand() % 2) != 0;
    m_angleDegrees = (float)(rand() % 360);
    m_life = LIFE;
    m_riseSpeed = (float)(rand() % 200 + 50);
    m_upperLimit = (rand() % 2 + 3) * 0.1f;
    m_lowerLimit = m_upperLimit - (rand() % 2 + 1) * 0.1f;
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(m_effectScale);
    return true;
}

void ButtonCloudEffect::Release() {
    Effect::Release();
}

// A fading cloud takes the pulse step too while the scene exists and the button is not hovered.
bool ButtonCloudEffect::Update() {
    float dt = FrameTime();
    GameOverScene* scene = GameOverScene::GetInstance();
    if (scene == NULL || scene->IsHovered()) {
        m_fading = true;
    } else {
        if (m_growing) {
            m_effectScale += dt * 0.5f * m_growth;
            if (m_effectScale > m_upperLimit) m_growing = false;
        }
        if (!m_growing) {
            m_effectScale -= dt * 0.5f * m_growth;
            if (m_effectScale < m_lowerLimit) m_growing = true;
        }
        Turn(m_spin, dt);
        Effect::Update();
    }

    if (!m_fading) return true;
    m_life -= dt;
    if (m_life <= 0) return false;
    SetColor(FadeColor(m_life, LIFE, true));
    Turn(m_spin, dt);
    m_effectScale += dt * m_growth;
    m_position.y -= dt * m_riseSpeed;
    Effect::Update();
    return true;
}

void ButtonCloudEffect::Draw() {
    Effect::Draw();
}
