#pragma once

#include "TurtlePart.h"

// A turtle's head: the part the catch test touches, with a 32 by 32 hit box.
class HeadPart : public TurtlePart {
public:
    HeadPart();
    virtual ~HeadPart();

    virtual bool SetKind(int partKind);
};
