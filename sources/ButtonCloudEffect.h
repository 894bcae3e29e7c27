#pragma once

#include "Effect.h"

// A cloud around the game-over button: it turns and pulses between its limits while the button is
// not hovered, and from the first update in which it is hovered, or no game-over screen exists, it
// fades over 0.4 s while it grows and rises.
class ButtonCloudEffect : public Effect {
public:
    ButtonCloudEffect();
    virtual ~ButtonCloudEffect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    int m_frame;
    bool m_spin;
    float m_growth;
    bool m_fading;
    float m_riseSpeed;
    float m_upperLimit;
    float m_lowerLimit;
    bool m_growing;
};
