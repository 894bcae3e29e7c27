#pragma once

#include "TurtlePart.h"

// The shell of a parachute or falling turtle.
class BodyPart : public TurtlePart {
public:
    BodyPart();
    virtual ~BodyPart();

    virtual bool SetKind(int partKind);
};
