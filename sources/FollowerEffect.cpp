#include "FollowerEffect.h"

#include "CloudPiece.h"
#include "SafeRelease.h"

namespace {
const float END_Y = 430.0f;
}

FollowerEffect::FollowerEffect() {
    for (int i = 0; i < PIECES; ++i) m_pieces[i] = NULL;
}

// Release has freed the pieces; any left (an effect deleted without it) go here.
FollowerEffect::~FollowerEffect() {
    for (int i = 0; i < PIECES; ++i) delete m_pieces[i];
}

bool FollowerEffect::Init() {
    Effect::Init();
    for (int i = 0; i < PIECES; ++i) {
        m_pieces[i] = new CloudPiece();
        m_pieces[i]->Init();
    }
    return true;
}

void FollowerEffect::Release() {
    for (int i = 0; i < PIECES; ++i) ReleaseAndDelete(m_pieces[i]);
}

// A follower without a target has nothing to follow and ends at once.
bool FollowerEffect::Update() {
    Effect::Update();
    if (m_target == NULL) return false;
    D3DXVECTOR3 at = m_target->GetPosition();
    if (at.y > END_Y) return false;
    for (int i = 0; i < PIECES; ++i) {
        m_pieces[i]->SetPosition(at);
        m_pieces[i]->Update();
    }
    return true;
}

void FollowerEffect::Draw() {
    for (int i = 0; i < PIECES; ++i) {
        if (m_pieces[i] != NULL) m_pieces[i]->Draw();
    }
}
