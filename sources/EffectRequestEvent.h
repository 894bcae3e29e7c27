#pragma once

#include <d3dx9.h>

#include "Event.h"

class Sprite;

// The kinds of effect a request can ask for; any other kind makes nothing.
enum {
    EFFECT_WHITE_CLOUD = 1,
    EFFECT_FOLLOWER = 3,
    EFFECT_PUNG = 4,
    EFFECT_FIRE = 5,
    EFFECT_BLACK_CLOUD = 6,
    EFFECT_BUTTON_CLOUD = 7,
};

// Asks the effect manager for an effect of a kind at a position; a follower also names its target.
class EffectRequestEvent : public Event {
public:
    EffectRequestEvent();
    virtual ~EffectRequestEvent();

    void SetPosition(D3DXVECTOR3 position);
    void SetScale(float scale);
    void SetEffectKind(int effectKind);
    void SetTarget(Sprite* target);
    D3DXVECTOR3 GetPosition();
    float GetScale();
    int GetEffectKind();
    Sprite* GetTarget();

private:
    D3DXVECTOR3 m_position;
    float m_scale;
    int m_effectKind;
    Sprite* m_target;
};
