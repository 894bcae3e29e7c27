#pragma once

#include "BoundedSprite.h"

// One row of a part class's frame table: the cells of a part kind in "tutle-data2.dds" and its hit size.
struct PartFrames {
    int partKind;
    int filled;       // how many of the frames the row gives; the rest stay all zero
    int cells[4][2];  // top-left corner of each 81 x 128 cell
    int hitWidth;
    int hitHeight;
};

// A sprite of a turtle's body cut from "tutle-data2.dds"; its part kind fixes the frames it can show.
class TurtlePart : public BoundedSprite {
public:
    TurtlePart();
    virtual ~TurtlePart();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();
    virtual void Draw();
    virtual bool SetKind(int partKind);

protected:
    // The common steps of every part class's SetKind, from that class's table.
    bool SetKindFrom(int partKind, int frameCount, const PartFrames* table, int rows);
};

// A part of the given class, made and given its part kind at once, as every turtle makes its parts.
template <typename PartClass>
TurtlePart* MakeTurtlePart(int partKind) {
    TurtlePart* part = new PartClass();
    part->SetKind(partKind);
    return part;
}
