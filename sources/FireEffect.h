#pragma once

#include "Effect.h"

// A flash of fire for 0.1 s, always at scale 1.5, drawn 10 pixels below where it was asked for.
class FireEffect : public Effect {
public:
    FireEffect();
    virtual ~FireEffect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    float m_drop;
};
