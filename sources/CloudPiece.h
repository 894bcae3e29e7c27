#pragma once

#include "BoundedSprite.h"

// One of a follower's four small clouds: shown at its owner's position plus its own offsets, pulsing
// between its max scale and 0.07 below it.
class CloudPiece : public BoundedSprite {
public:
    CloudPiece();
    virtual ~CloudPiece();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    int m_frame;
    float m_pieceScale;
    float m_maxScale;
    float m_scaleSpeed;  // its sign is the direction of the pulse
    float m_offsetX;
    float m_offsetY;
    int m_alpha;
};
