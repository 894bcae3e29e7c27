#pragma once

#include "Turtle.h"

// The turtle that paces the ground at y 420 from edge to edge for the rest of the game, barking at
// every second step; its body is the bumper that knocks landed turtles over.
class WalkingTurtle : public Turtle {
public:
    WalkingTurtle();
    virtual ~WalkingTurtle();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // always true: it is never removed during a game
    virtual void Draw();

    void UpdateFacing();
    void Walk();
    void AnimateLimbsLeft();
    void AnimateLimbsRight();

protected:
    bool movingRight;
    bool movingLeft;
    D3DXVECTOR3 target;
    int swingDirection;
    int stepPhase;    // +1: the next step shows the barking head and barks
    float stepTimer;  // seconds since the last step
    float lastX;      // x at the start of the previous update; the base's previousX is not used

private:
    void AnimateLimbs(int frame);
};
