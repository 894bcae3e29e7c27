#include "BoundedSprite.h"

BoundedSprite::BoundedSprite() : m_hitWidth(0), m_hitHeight(0), m_frames(NULL) {}

BoundedSprite::~BoundedSprite() {
    delete[] m_frames;
}

bool BoundedSprite::Update() {
    Sprite::Update();
    m_hitBox.Set((int)(m_position.x - m_hitWidth * 0.5f), (int)(m_position.y - m_hitHeight * 0.5f), m_hitWidth,
                 m_hitHeight);
    return true;
}

void BoundedSprite::SetHitSizeFromSource() {
    m_hitWidth = m_source.width;
    m_hitHeight = m_source.height;
}

// Whether the centre of other lies in the hit box; only the corners of both count.
bool BoundedSprite::HitTest(const Rect* other) {
    POINT ptPos;
    ptPos.x = (int)(other->left + (other->right - other->left) * 0.5f);
    ptPos.y = (int)(other->top + (other->bottom - other->top) * 0.5f);
    return PtInRect(&m_hitBox, ptPos) != FALSE;
}

Rect* BoundedSprite::GetHitBox() {
    return &m_hitBox;
}

const Rect& BoundedSprite::GetFrame(int index) {
    return m_frames[index];
}

void BoundedSprite::ShowFrame(int index) {
    m_source.Assign(m_frames[index]);
}

const Rect& BoundedSprite::GetSource() {
    return m_source;
}
