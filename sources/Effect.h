#pragma once

#include "BoundedSprite.h"
#include "EffectRequestEvent.h"

// The base of the visual effects: a kind, a life, a scale and an angle in degrees that Update hands to
// the sprite, and an optional sprite to follow (not owned).
class Effect : public BoundedSprite {
public:
    Effect();
    virtual ~Effect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

    void SetKind(int kind);
    void SetEffectScale(float scale);
    void SetTarget(Sprite* target);
    int GetKind();
    Sprite* GetTarget();

protected:
    // White or black with the alpha of the life left of a starting life, truncated.
    static D3DCOLOR FadeColor(float life, float startLife, bool white);
    float FrameTime();
    // The angle turns 80 degrees a second, up while spin is set, else down.
    void Turn(bool spin, float dt);

    int m_kind;
    float m_life;
    float m_effectScale;
    float m_angleDegrees;
    Sprite* m_target;
};
