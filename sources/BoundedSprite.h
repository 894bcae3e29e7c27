#pragma once

#include "Rect.h"
#include "Sprite.h"

// A sprite with an integer hit box centred on its position and an array of frame rectangles.
class BoundedSprite : public Sprite {
public:
    BoundedSprite();
    virtual ~BoundedSprite();

    virtual bool Update();

    void SetHitSizeFromSource();
    bool HitTest(const Rect* other);
    Rect* GetHitBox();

    // The frame array as its owner made it; the index is the caller's to keep in range.
    const Rect& GetFrame(int index);
    void ShowFrame(int index);  // the source rectangle becomes a copy of that frame
    const Rect& GetSource();

protected:
    int m_hitWidth;
    int m_hitHeight;
    Rect m_hitBox;
    Rect* m_frames;  // made with new[] by the derived class; freed here if still set
};
