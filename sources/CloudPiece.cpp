#include "CloudPiece.h"

#include <stdlib.h>

#include "CloudFrames.h"
#include "GameApp.h"

CloudPiece::CloudPiece()
    : m_frame(0),
      m_pieceScale(0.0f),
      m_maxScale(0.0f),
      m_scaleSpeed(0.3f),
      m_offsetX(0.0f),
      m_offsetY(0.0f),
      m_alpha(0) {}

CloudPiece::~CloudPiece() {}

bool CloudPiece::Init() {
    m_frame = rand() % 4;
    CloudFrames::SetSource(&m_source, m_frame);
    LoadTexture("mouse_cloud.dds");
    m_maxScale = (rand() % 10 + 1) / 100.0f + 0.15f;
    m_pieceScale = m_maxScale;
    m_scaleSpeed = (rand() % 6) / 100.0f + 0.1f;
    m_alpha = rand() % 100 + 156;
    m_offsetX = (float)(rand() % 40 - 20);
    m_offsetY = rand() % 10 + 8.0f;
    Sprite::Init();
    SetUseGlobalScale(false);
    SetScale(m_pieceScale);
    return true;
}

void CloudPiece::Release() {
    Sprite::Release();
}

// The owner has just put the piece at its own position.
bool CloudPiece::Update() {
    BoundedSprite::Update();
    m_position.x += m_offsetX;
    m_position.y += m_offsetY;
    m_pieceScale += GameApp::GetInstance()->GetFrameTime() * m_scaleSpeed;
    if (m_pieceScale > m_maxScale) {
        m_scaleSpeed = -m_scaleSpeed;
        m_pieceScale = m_maxScale;
    }
    if (m_maxScale - 0.07f > m_pieceScale) {
        m_scaleSpeed = -m_scaleSpeed;
        m_pieceScale = m_maxScale - 0.07f;
    }
    SetScale(m_pieceScale);
    return true;
}

void CloudPiece::Draw() {
    SetColor(D3DCOLOR_ARGB(m_alpha, 0xff, 0xff, 0xff));
    Sprite::Draw();
}
