#pragma once

#include "ParachuteTurtleBase.h"

// The turtle that tumbles head first from a random x above the screen: only a catch saves it.
class FallingTurtle : public ParachuteTurtleBase {
public:
    FallingTurtle();
    virtual ~FallingTurtle();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // false once it has walked off the screen
    virtual void Draw();
};
