#include "WalkingTurtle.h"

#include <stdlib.h>

#include "SoundManager.h"
#include "WalkerPart.h"

namespace {

const float GROUND_Y = 420;
const float LEFT_EDGE = 0;
const float RIGHT_EDGE = 640;
const float WALKER_PART_SCALE = 0.8f;

}  // namespace

WalkingTurtle::WalkingTurtle()
    : movingRight(false),
      movingLeft(false),
      target(0, 0, 0),
      swingDirection(1),
      stepPhase(1),
      stepTimer(0),
      lastX(0) {}

WalkingTurtle::~WalkingTurtle() {}

bool WalkingTurtle::Init() {
    Turtle::Init();
    body = MakeTurtlePart<WalkerPart>(3);
    head = MakeTurtlePart<WalkerPart>(4);
    pivotLimb1 = MakeTurtlePart<WalkerPart>(1);
    pivotLimb2 = MakeTurtlePart<WalkerPart>(2);
    limb1 = MakeTurtlePart<WalkerPart>(5);
    limb2 = MakeTurtlePart<WalkerPart>(5);
    speed = rand() % 50 + 30;
    m_position.y = GROUND_Y;
    if (rand() % 2 == 0) {
        m_position.x = -20;
        movingLeft = true;
        target = D3DXVECTOR3(RIGHT_EDGE, GROUND_Y, 0);
    } else {
        m_position.x = 660;
        movingRight = true;
        target = D3DXVECTOR3(LEFT_EDGE, GROUND_Y, 0);
    }
    partScale = WALKER_PART_SCALE;
    stepTimer = 0;
    // The first facing then follows the way the turtle is heading from its start beyond the edge.
    lastX = m_position.x;
    return true;
}

void WalkingTurtle::Release() {
    TurtlePart** parts[] = {&body, &head, &limb1, &limb2, &pivotLimb2, &pivotLimb1};
    for (TurtlePart** part : parts) {
        delete *part;
        *part = NULL;
    }
    Turtle::Release();
}

bool WalkingTurtle::Update() {
    UpdateFacing();
    Walk();
    Turtle::Update();
    return true;
}

void WalkingTurtle::Draw() {
    Turtle::Draw();
}

void WalkingTurtle::UpdateFacing() {
    float headX = head->GetPosition().x;
    if (lastX > headX) {
        movingLeft = true;
        movingRight = false;
    } else if (lastX < headX) {
        movingRight = true;
        movingLeft = false;
    }
    lastX = m_position.x;
}

// Half the turtle's speed toward the target edge; the head alternates its step pictures, and every
// second step barks. The turtle turns once it has passed an edge.
void WalkingTurtle::Walk() {
    if (movingLeft) AnimateLimbsLeft();
    if (movingRight) AnimateLimbsRight();

    if (!StepToward(target, speed / 2, 0)) {
        // Standing exactly on an edge, which the strict turn tests below never pass: it heads
        // for the other edge and keeps pacing.
        target.x = target.x == RIGHT_EDGE ? LEFT_EDGE : RIGHT_EDGE;
    }

    stepTimer += FrameTime();
    if (stepTimer > 10 / speed) {
        if (stepPhase == 1) {
            if (movingLeft) head->ShowFrame(3);
            if (movingRight) head->ShowFrame(2);
            SoundManager::GetInstance()->Play(SOUND_DOG);
        } else {
            if (movingLeft) head->ShowFrame(1);
            if (movingRight) head->ShowFrame(0);
        }
        stepPhase = -stepPhase;
        stepTimer = 0;
    }

    if (m_position.x > RIGHT_EDGE) target.x = LEFT_EDGE;
    if (m_position.x < LEFT_EDGE) target.x = RIGHT_EDGE;
}

void WalkingTurtle::AnimateLimbsLeft() {
    AnimateLimbs(1);
}

void WalkingTurtle::AnimateLimbsRight() {
    AnimateLimbs(0);
}

// The head keeps its picture: it changes only at the steps.
void WalkingTurtle::AnimateLimbs(int frame) {
    TurtlePart* shown[] = {pivotLimb1, pivotLimb2, limb1, limb2, body};
    for (TurtlePart* part : shown) part->ShowFrame(frame);
    swingAngle += swingDirection * FrameTime() * speed;
    pivotLimb2->SetAngleDegrees(swingAngle);
    pivotLimb1->SetAngleDegrees(-swingAngle);
    limb1->SetAngleDegrees(swingAngle);
    limb2->SetAngleDegrees(-swingAngle);
    ClampSwing(&swingDirection);
    TurtlePart* updated[] = {pivotLimb1, pivotLimb2, limb1, limb2, head, body};
    for (TurtlePart* part : updated) part->Update();
}
