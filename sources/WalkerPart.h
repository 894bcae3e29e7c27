#pragma once

#include "TurtlePart.h"

// A part of the walking turtle: four frames, of which only the head's kind 4 has a second step.
class WalkerPart : public TurtlePart {
public:
    WalkerPart();
    virtual ~WalkerPart();

    virtual bool SetKind(int partKind);
};
