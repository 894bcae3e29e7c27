#pragma once

#include "Turtle.h"

class Parachute;
class Sprite;

// The flight states; 0 is the state between construction and Init, 1 is never used.
enum {
    STATE_FLY_IN = 2,
    STATE_WAIT = 3,
    STATE_OPEN_PARACHUTE = 4,
    STATE_DESCEND = 5,
    STATE_FALL = 6,
    STATE_WALK_OFF = 7,
    STATE_CAUGHT = 8,
    STATE_CRASHED = 9,
    STATE_TUMBLE = 10,
};

// Frame time left from a crash to the change to the game-over scene; one for the whole program.
extern float gameOverCountdown;

// The base of the turtles that come down from the sky: a flight state with one handler for each,
// a target point, a parachute and a vertical speed. The kinds run one handler a frame.
class ParachuteTurtleBase : public Turtle {
public:
    ParachuteTurtleBase();
    virtual ~ParachuteTurtleBase();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();  // the parts follow the turtle
    virtual void Draw();    // the parts, then the parachute while it is shown

    void FlyIn();
    bool Wait();  // true once the hover time is over
    void Descend();
    void Fall();
    void WalkOff();
    void FloatDown();
    void Crash();
    void Tumble();
    void AnimateLimbsRight();
    void AnimateLimbsLeft();

    // The same for both kinds: the facing from the head's move in the previous frame.
    void UpdateFacing();

    // For tests and the replay's digest only: the flight state. The game itself never reads it.
    int GetStateForTests() const { return state; }

protected:
    // The catch: in the catchable state the turtle is counted and floats down; touched is cleared.
    void ReactToTouch(int catchableState);
    // The steps both kinds' Init take after making the parts: the parachute, hidden at (200, 200),
    // the speed and the first facing, to the left.
    void StartFlight();
    // False once the turtle is beyond x 700 or -60.
    bool OnScreen();
    // Deletes the six parts and the parachute, each when present.
    void DeleteParts();
    void PostEffect(D3DXVECTOR3 position, float scale, int effectKind, Sprite* target);

    int state;
    bool movingRight;
    bool movingLeft;
    bool gameOverPosted;
    D3DXVECTOR3 target;
    Parachute* parachute;
    int swingDirection;
    float effectTimer;
    float verticalSpeed;  // pixels per second, downwards
    float stateTimer;     // hover time left
    int variant;

private:
    void FacingAnimation();
    void AnimateLimbs(int frame, float pivotLimb1Offset);
    void SpreadPose();
    void HeadFirstPose();
    void ParachuteUpkeep();
    void UprightPose();
    void FreeFall(bool headFirst);
    void Land();
};
