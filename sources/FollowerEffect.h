#pragma once

#include "Effect.h"

class CloudPiece;

// Four small clouds that cling to a caught turtle until it passes y 430; it shows nothing of its own.
class FollowerEffect : public Effect {
public:
    enum { PIECES = 4 };

    FollowerEffect();
    virtual ~FollowerEffect();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

private:
    CloudPiece* m_pieces[PIECES];
};
