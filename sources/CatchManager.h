#pragma once

#include "Singleton.h"

class TurtlePart;

// The frame's collision test: a live click puff on a turtle's head marks the turtle touched and
// announces it; a walking turtle's body knocks the first other turtle that it bumps into.
class CatchManager : public Singleton<CatchManager> {
public:
    CatchManager();
    virtual ~CatchManager();

    bool Init();
    void Release();
    void Update();

    bool IsTouchedByPuff(TurtlePart* part);
    bool KnockTurtle(TurtlePart* bumper);
};
