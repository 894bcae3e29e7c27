#pragma once

#include "ParachuteTurtleBase.h"

// The turtle that flies in to a hover point, hangs there, opens its parachute and sinks; the
// parachute may fail in any frame of the descent.
class ParachuteTurtle : public ParachuteTurtleBase {
public:
    ParachuteTurtle();
    virtual ~ParachuteTurtle();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // false once it has walked off the screen or been knocked over
    virtual void Draw();

private:
    void FailureDraw();
};
