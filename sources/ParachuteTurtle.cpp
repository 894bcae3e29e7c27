#include "ParachuteTurtle.h"

#include <stdlib.h>

#include "BodyPart.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"
#include "HeadPart.h"
#include "LimbPart.h"
#include "Parachute.h"
#include "PivotLimbPart.h"

namespace {

const float HOVER_TIME = 1.5f;
const float MEAN_PARACHUTE_LIFE = 5.0f;

}  // namespace

ParachuteTurtle::ParachuteTurtle() {
    target = D3DXVECTOR3(0, 0, 0);
    stateTimer = 0;
}

ParachuteTurtle::~ParachuteTurtle() {}

// The turtle manager puts it at the spawn point afterwards.
bool ParachuteTurtle::Init() {
    ParachuteTurtleBase::Init();
    int r = rand() % 100;
    int bodyKind, pivotLimb2Kind, pivotLimb1Kind;
    if (r == 0) {
        variant = 2;
        bodyKind = 3;
        pivotLimb2Kind = 2;
        pivotLimb1Kind = 2;
    } else if (r == 1) {
        variant = 1;
        bodyKind = 1;
        pivotLimb2Kind = 3;
        pivotLimb1Kind = 1;
    } else if (r == 2) {
        variant = 1;
        bodyKind = 1;
        pivotLimb2Kind = 1;
        pivotLimb1Kind = 4;
    } else {
        variant = rand() % 2 + 1;
        bodyKind = variant;
        pivotLimb2Kind = variant;
        pivotLimb1Kind = variant;
    }
    body = MakeTurtlePart<BodyPart>(bodyKind);
    pivotLimb2 = MakeTurtlePart<PivotLimbPart>(pivotLimb2Kind);
    pivotLimb1 = MakeTurtlePart<PivotLimbPart>(pivotLimb1Kind);
    head = MakeTurtlePart<HeadPart>(variant);
    limb1 = MakeTurtlePart<LimbPart>(variant);
    limb2 = MakeTurtlePart<LimbPart>(variant);
    StartFlight();
    target.x = rand() % 410 + 80;
    target.y = 55;
    state = STATE_FLY_IN;
    return true;
}

void ParachuteTurtle::Release() {
    DeleteParts();
    ParachuteTurtleBase::Release();
}

bool ParachuteTurtle::Update() {
    UpdateFacing();
    if (touched) ReactToTouch(STATE_FALL);
    switch (state) {
        case STATE_FLY_IN:
            FlyIn();
            stateTimer = HOVER_TIME;
            break;
        case STATE_WAIT:
            if (Wait()) {
                state = STATE_OPEN_PARACHUTE;
                target.y = 440;
                target.x = m_position.x - (rand() % 30 - 15);
            }
            break;
        case STATE_OPEN_PARACHUTE:
            PostEffect(m_position, 0.5f, EFFECT_PUNG, NULL);
            state = STATE_DESCEND;
            break;
        case STATE_DESCEND:
            parachute->shown = true;
            Descend();
            FailureDraw();
            break;
        case STATE_FALL:
            Fall();
            break;
        case STATE_WALK_OFF:
            if (parachute != NULL) parachute->released = true;
            if (knocked) return false;
            WalkOff();
            break;
        case STATE_CAUGHT:
            FloatDown();
            break;
        case STATE_CRASHED:
            Crash();
            break;
    }
    ParachuteTurtleBase::Update();
    return OnScreen();
}

void ParachuteTurtle::Draw() {
    ParachuteTurtleBase::Draw();
}

// Each frame of the descent fails with a chance of about dt / 5, whatever the frame rate; a frame
// of 2.5 s or more always fails.
void ParachuteTurtle::FailureDraw() {
    int m = (int)(MEAN_PARACHUTE_LIFE / GameApp::GetInstance()->GetFrameTime());
    if (m < 1) m = 1;
    int n = rand() % m;
    if (n == 0) {
        state = STATE_FALL;
        parachute->released = true;
    }
}
