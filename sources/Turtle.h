#pragma once

#include "BoundedSprite.h"

class TurtlePart;

enum {
    TURTLE_PARACHUTE = 1,
    TURTLE_FALLING = 2,
    TURTLE_WALKING = 3,
};

enum {
    TURTLE_TEXT_SIZE = 16,  // 15 bytes of code page 949 text and the terminating NUL
};

// The base of the three turtle kinds: a sprite that shows nothing itself and moves its six parts
// together, with the flags the catch test, the crash and the turtle manager exchange, and a name.
class Turtle : public BoundedSprite {
public:
    Turtle();
    virtual ~Turtle();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // places the parts on the turtle
    virtual void Draw();    // the parts, the head over the body and the first pivot limb

    void SetKind(int kind);
    void SetPartScale(float scale);
    float GetPartScale();
    const char* GetName();
    const char* GetAdjective();
    void PickNames();

protected:
    static float FrameTime();
    // Along the straight line to target at rate pixels per second, and extraSpeed more downwards;
    // false when the turtle stands on the target, which gives no direction: then only extraSpeed moves it.
    bool StepToward(const D3DXVECTOR3& target, float rate, float extraSpeed);
    // Holds swingAngle within 10 degrees either way, turning the swing at the limits.
    void ClampSwing(int* swingDirection);

public:
    int kind;
    char name[TURTLE_TEXT_SIZE];
    char adjective[TURTLE_TEXT_SIZE];
    // Which part class each one is belongs to the turtle kind; the kind's Init makes them.
    TurtlePart* pivotLimb1;
    TurtlePart* pivotLimb2;
    TurtlePart* limb1;
    TurtlePart* limb2;
    TurtlePart* body;
    TurtlePart* head;
    bool touched;       // set by the catch test when a click puff touches the head
    bool keepUpdating;  // set by a crash: updated while the game stands still
    bool knocked;       // set by a walking turtle's bumper
    D3DXVECTOR3 pivotOffset1;  // pivot of pivotLimb1, relative to its position
    D3DXVECTOR3 pivotOffset2;
    float swingAngle;  // degrees
    float speed;       // pixels per second
    float previousX;
    float partScale;
};
