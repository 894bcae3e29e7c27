#pragma once

#include "BoundedSprite.h"

// A puff launched from the cloud cursor: it stays where it was put, fades for 0.5 s and sheds a small
// white cloud every 0.1 s. Its hit box is the point at its position.
class ClickPuff : public BoundedSprite {
public:
    ClickPuff();
    virtual ~ClickPuff();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

    bool IsAlive();

private:
    void SetFadeColor();

    bool m_alive;
    float m_life;
    float m_spawnTimer;
    float m_alpha;
};
