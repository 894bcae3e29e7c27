#pragma once

#include "TurtlePart.h"

// A leg of a parachute or falling turtle, turned about a pivot that its turtle sets.
class PivotLimbPart : public TurtlePart {
public:
    PivotLimbPart();
    virtual ~PivotLimbPart();

    virtual bool SetKind(int partKind);
};
