#include "FallingTurtle.h"

#include <stdlib.h>

#include "BodyPart.h"
#include "HeadPart.h"
#include "LimbPart.h"
#include "PivotLimbPart.h"

FallingTurtle::FallingTurtle() {
    target = D3DXVECTOR3(0, 0, 0);
    stateTimer = 0;
}

FallingTurtle::~FallingTurtle() {}

// The turtle manager has put it at the spawn height; x is drawn here. Its parachute is never
// shown: it is there so that the shared handlers always find one.
bool FallingTurtle::Init() {
    ParachuteTurtleBase::Init();
    head = MakeTurtlePart<HeadPart>(2);
    body = MakeTurtlePart<BodyPart>(4);
    pivotLimb1 = MakeTurtlePart<PivotLimbPart>(2);
    pivotLimb2 = MakeTurtlePart<PivotLimbPart>(2);
    limb1 = MakeTurtlePart<LimbPart>(1);
    limb2 = MakeTurtlePart<LimbPart>(1);
    StartFlight();
    m_position.x = rand() % 410 + 80;
    target.x = m_position.x + rand() % 25 - 50;
    target.y = 440;
    state = STATE_TUMBLE;
    verticalSpeed = 170;
    return true;
}

void FallingTurtle::Release() {
    DeleteParts();
    ParachuteTurtleBase::Release();
}

bool FallingTurtle::Update() {
    UpdateFacing();
    if (touched) ReactToTouch(STATE_TUMBLE);
    switch (state) {
        case STATE_TUMBLE:
            Tumble();
            break;
        case STATE_CAUGHT:
            FloatDown();
            break;
        case STATE_WALK_OFF:
            WalkOff();
            break;
        case STATE_CRASHED:
            Crash();
            break;
    }
    ParachuteTurtleBase::Update();
    return OnScreen();
}

void FallingTurtle::Draw() {
    ParachuteTurtleBase::Draw();
}
