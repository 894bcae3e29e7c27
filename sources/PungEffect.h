#pragma once

#include "Effect.h"

// A pop that grows by 5 a second and fades over 0.5 s, 10 pixels above where it was asked for.
class PungEffect : public Effect {
public:
    PungEffect();
    virtual ~PungEffect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    float m_growth;
};
