#pragma once

#include <d3dx9.h>

#include "EventListener.h"
#include "Singleton.h"

class Effect;
class Sprite;

enum { EFFECT_SLOTS = 500 };

// Owns every visual effect in 500 slots; effects are asked for by EVENT_EFFECT_REQUEST.
class EffectManager : public Singleton<EffectManager>, public EventListener {
public:
    EffectManager();
    virtual ~EffectManager();

    bool Init();
    void Release();
    bool Update();
    void Draw();

    virtual void OnEvent(Event* event);
    void CreateEffect(int kind, D3DXVECTOR3 position, float scale, Sprite* target);
    void ClearAll();

    // The effect in a slot, or NULL for a free slot or one outside 0 to 499.
    Effect* GetEffect(int slot);

private:
    void Remove(int slot);

    Effect* m_slots[EFFECT_SLOTS];
};
