#include "EffectManager.h"

#include "ButtonCloudEffect.h"
#include "CloudEffect.h"
#include "EffectRequestEvent.h"
#include "Event.h"
#include "FireEffect.h"
#include "FollowerEffect.h"
#include "GameApp.h"
#include "PungEffect.h"
#include "SafeRelease.h"

EffectManager::EffectManager() {
    for (int i = 0; i < EFFECT_SLOTS; ++i) m_slots[i] = NULL;
}

EffectManager::~EffectManager() {
    ClearAll();
}

bool EffectManager::Init() {
    GameApp::GetInstance()->RegisterListener(EVENT_EFFECT_REQUEST, this);
    return true;
}

void EffectManager::Release() {}

bool EffectManager::Update() {
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
        if (m_slots[i] != NULL && !m_slots[i]->Update()) Remove(i);
    }
    return true;
}

void EffectManager::Draw() {
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
        if (m_slots[i] != NULL) m_slots[i]->Draw();
    }
}

void EffectManager::OnEvent(Event* event) {
    if (event->GetType() != EVENT_EFFECT_REQUEST) return;
    EffectRequestEvent* request = static_cast<EffectRequestEvent*>(event);
    CreateEffect(request->GetEffectKind(), request->GetPosition(), request->GetScale(), request->GetTarget());
}

void EffectManager::CreateEffect(int kind, D3DXVECTOR3 position, float scale, Sprite* target) {
    int slot = 0;
    while (slot < EFFECT_SLOTS && m_slots[slot] != NULL) slot++;
    if (slot == EFFECT_SLOTS) return;

    Effect* effect = NULL;
    switch (kind) {
    case EFFECT_WHITE_CLOUD:
    case EFFECT_BLACK_CLOUD:
        effect = new CloudEffect();
        break;
    case EFFECT_FOLLOWER:
        effect = new FollowerEffect();
        break;
    case EFFECT_PUNG:
        effect = new PungEffect();
        break;
    case EFFECT_FIRE:
        effect = new FireEffect();
        break;
    case EFFECT_BUTTON_CLOUD:
        effect = new ButtonCloudEffect();
        break;
    default:
        return;
    }

    m_slots[slot] = effect;
    effect->SetKind(kind);
    effect->SetPosition(position);
    effect->SetEffectScale(scale);
    effect->Init();
    if (target != NULL) effect->SetTarget(target);
}

void EffectManager::ClearAll() {
    for (int i = 0; i < EFFECT_SLOTS; ++i) {
        if (m_slots[i] != NULL) Remove(i);
    }
}

Effect* EffectManager::GetEffect(int slot) {
    if (slot < 0 || slot >= EFFECT_SLOTS) return NULL;
    return m_slots[slot];
}

void EffectManager::Remove(int slot) {
    ReleaseAndDelete(m_slots[slot]);
}
