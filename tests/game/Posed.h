#pragma once

// A sprite of the test's own, drawn from numbers: the picture that a part, a parachute or a panel
// piece of the game is to show.
#include <d3dx9.h>

#include "Rect.h"
#include "Sprite.h"

class Posed : public Sprite {
public:
    void Draw(const char* file, const Rect& cell, D3DXVECTOR3 at, float scale, float degrees,
              const D3DXVECTOR3* pivotOffset = nullptr) {
        LoadTexture(file);
        m_source.Assign(cell);
        SetUseGlobalScale(false);
        SetScale(scale);
        SetPosition(at);
        SetAngleDegrees(degrees);
        if (pivotOffset != nullptr) SetPivot(D3DXVECTOR3(at.x + pivotOffset->x, at.y + pivotOffset->y, 0));
        Sprite::Draw();
    }
};
