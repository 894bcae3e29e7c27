#pragma once

#include "BoundedSprite.h"

// The parachute of a parachute or falling turtle, from "tutle-data.dds": held over the turtle's
// head while shown; once released it rises and fades for its three seconds of life, then is finished.
class Parachute : public BoundedSprite {
public:
    Parachute();
    virtual ~Parachute();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // false once the life is over
    virtual void Draw();

    // Set by the owning turtle.
    bool released;
    bool shown;

protected:
    float life;
    int red;
    int green;
    int blue;
};
