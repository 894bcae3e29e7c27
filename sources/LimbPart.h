#pragma once

#include "TurtlePart.h"

// An arm of a parachute or falling turtle.
class LimbPart : public TurtlePart {
public:
    LimbPart();
    virtual ~LimbPart();

    virtual bool SetKind(int partKind);
};
