#pragma once

#include "Effect.h"

// A small cloud that turns, grows and fades over 0.6 s: white for EFFECT_WHITE_CLOUD, black otherwise.
class CloudEffect : public Effect {
public:
    CloudEffect();
    virtual ~CloudEffect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    int m_frame;
    bool m_spin;
    float m_growth;
};
