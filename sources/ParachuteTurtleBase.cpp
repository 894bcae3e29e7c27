#include "ParachuteTurtleBase.h"

#include <math.h>
#include <stdlib.h>

#include "BackgroundHolder.h"
#include "ChangeSceneEvent.h"
#include "DifficultyManager.h"
#include "EffectRequestEvent.h"
#include "GameApp.h"
#include "Parachute.h"
#include "Scene.h"
#include "SkyBackground.h"
#include "SoundManager.h"
#include "TurtlePart.h"

float gameOverCountdown = 2.0f;

namespace {

const float GAME_OVER_DELAY = 2.0f;
const float CRASH_SPEED = 100.0f;  // a landing above it is a crash, a fall above it burns
const float LANDING_MARGIN = 5.0f;
const float CAUGHT_MIN_SPEED = 25.0f;
const float OFF_RIGHT = 700;
const float OFF_LEFT = -60;

}  // namespace

ParachuteTurtleBase::ParachuteTurtleBase()
    : state(0),
      movingRight(false),
      movingLeft(false),
      gameOverPosted(false),
      target(0, 0, 0),
      parachute(NULL),
      swingDirection(1),
      effectTimer(0),
      verticalSpeed(0),
      stateTimer(0),
      variant(0) {
    SetPosition(D3DXVECTOR3(0, 0, 0));
}

ParachuteTurtleBase::~ParachuteTurtleBase() {}

bool ParachuteTurtleBase::Init() {
    Turtle::Init();
    return true;
}

void ParachuteTurtleBase::Release() {
    Turtle::Release();
}

bool ParachuteTurtleBase::Update() {
    Turtle::Update();
    return true;
}

void ParachuteTurtleBase::Draw() {
    Turtle::Draw();
    if (parachute != NULL && parachute->shown) parachute->Draw();
}

void ParachuteTurtleBase::FlyIn() {
    FacingAnimation();
    StepToward(target, speed / 2, 0);
    if ((int)(m_position.x - target.x) == 0 || target.y - m_position.y < 0.5f) state = STATE_WAIT;
}

bool ParachuteTurtleBase::Wait() {
    stateTimer -= FrameTime();
    return stateTimer < 0;
}

void ParachuteTurtleBase::Descend() {
    FacingAnimation();
    limb1->SetAngleDegrees(7);
    limb2->SetAngleDegrees(-7);
    D3DXVECTOR3 at = head->GetPosition();
    D3DXVECTOR3 held = parachute->GetPosition();
    held.y = at.y - 26;
    if (movingRight) {
        pivotLimb2->SetAngleDegrees(120);
        pivotLimb1->SetAngleDegrees(-120);
        pivotOffset1 = D3DXVECTOR3(15, 25, 0);
        pivotOffset2 = D3DXVECTOR3(-30, 25, 0);
        held.x = at.x - 3;
        parachute->SetPosition(held);
    }
    if (movingLeft) {
        pivotLimb2->SetAngleDegrees(-120);
        pivotLimb1->SetAngleDegrees(120);
        pivotOffset1 = D3DXVECTOR3(-10, 25, 0);
        pivotOffset2 = D3DXVECTOR3(30, 25, 0);
        held.x = at.x + 3;
        parachute->SetPosition(held);
    }
    StepToward(target, speed / 8, 0);
    parachute->Update();
    if ((int)(m_position.x - target.x) == 0 && (int)(m_position.y - target.y) == 0) state = STATE_FALL;
}

void ParachuteTurtleBase::Fall() {
    FreeFall(false);
}

void ParachuteTurtleBase::Tumble() {
    FreeFall(true);
}

void ParachuteTurtleBase::FloatDown() {
    float dt = FrameTime();
    float s;
    if (movingRight) {
        swingAngle += swingDirection * dt * speed / 3;
        if (swingAngle < -100) {
            swingDirection = 1;
            swingAngle = -100;
        }
        if (swingAngle > -80) {
            swingDirection = -1;
            swingAngle = -80;
        }
        pivotOffset1 = D3DXVECTOR3(0, 0, 0);
        pivotOffset2 = D3DXVECTOR3(0, 0, 0);
        s = swingAngle;
        pivotLimb1->SetAngleDegrees(s);
        pivotLimb2->SetAngleDegrees(-180 - s);
        limb1->SetAngleDegrees(s);
        limb2->SetAngleDegrees(-180 - s);
        head->SetAngleDegrees(s);
        body->SetAngleDegrees(s);
    }
    if (movingLeft) {
        swingAngle += swingDirection * dt * speed / 3;
        if (swingAngle > 100) {
            swingDirection = -1;
            swingAngle = 100;
        }
        if (swingAngle < 80) {
            swingDirection = 1;
            swingAngle = 80;
        }
        pivotOffset1 = D3DXVECTOR3(0, 0, 0);
        pivotOffset2 = D3DXVECTOR3(0, 0, 0);
        s = swingAngle;
        pivotLimb1->SetAngleDegrees(s);
        pivotLimb2->SetAngleDegrees(180 - s);
        limb1->SetAngleDegrees(s);
        limb2->SetAngleDegrees(180 - s);
        head->SetAngleDegrees(s);
        body->SetAngleDegrees(s);
    }
    effectTimer -= dt;
    if (effectTimer <= 0) {
        PostEffect(D3DXVECTOR3(m_position.x, m_position.y + 10, m_position.z), 0.5f, EFFECT_WHITE_CLOUD, NULL);
        effectTimer = (rand() % 10) * 0.1;
    }
    verticalSpeed -= 1.5 * DifficultyManager::GetInstance()->GetGravity() * dt;
    if (verticalSpeed < CAUGHT_MIN_SPEED) verticalSpeed = CAUGHT_MIN_SPEED;
    m_position.y += verticalSpeed * dt;
    ParachuteUpkeep();
    if (target.y - m_position.y < LANDING_MARGIN) state = STATE_WALK_OFF;
}

void ParachuteTurtleBase::WalkOff() {
    UprightPose();
    if (movingRight) {
        AnimateLimbsRight();
        m_position.x += (speed / 3) * FrameTime();
    } else if (movingLeft) {
        AnimateLimbsLeft();
        m_position.x -= (speed / 3) * FrameTime();
    }
    ParachuteUpkeep();
}

// The tune is stopped in every frame of the crash, and the game-over change is posted once, when
// the countdown runs out.
void ParachuteTurtleBase::Crash() {
    SoundManager::GetInstance()->Stop(SOUND_BGM);
    UprightPose();
    if (movingRight) {
        AnimateLimbsRight();
        m_position.x += (speed / 5) * FrameTime();
    } else if (movingLeft) {
        AnimateLimbsLeft();
        m_position.x -= (speed / 5) * FrameTime();
    }
    if (!gameOverPosted) {
        gameOverCountdown -= FrameTime();
        if (gameOverCountdown < 0) {
            ChangeSceneEvent* event = new ChangeSceneEvent();
            event->SetSceneId(SCENE_GAMEOVER);
            GameApp::GetInstance()->PostEvent(event, 0);
            gameOverCountdown = GAME_OVER_DELAY;
            gameOverPosted = true;
        }
    }
}

void ParachuteTurtleBase::AnimateLimbsRight() {
    AnimateLimbs(0, -45);
}

void ParachuteTurtleBase::AnimateLimbsLeft() {
    AnimateLimbs(1, 45);
}

void ParachuteTurtleBase::UpdateFacing() {
    float headX = head->GetPosition().x;
    if (previousX > headX) {
        movingLeft = true;
        movingRight = false;
    } else if (previousX < headX) {
        movingRight = true;
        movingLeft = false;
    }
    previousX = m_position.x;
}

void ParachuteTurtleBase::ReactToTouch(int catchableState) {
    if (state == catchableState) {
        PostEffect(D3DXVECTOR3(m_position.x, m_position.y + 10, m_position.z), 0.5f, EFFECT_FOLLOWER, this);
        SoundManager::GetInstance()->Play(SOUND_WOW);
        BackgroundHolder::GetInstance()->GetBackground()->AddCatch();
        state = STATE_CAUGHT;
    }
    touched = false;
}

void ParachuteTurtleBase::StartFlight() {
    parachute = new Parachute();
    parachute->Init();
    parachute->SetPosition(D3DXVECTOR3(200, 200, 0));
    speed = rand() % 100 + 100;
    previousX = 640;
    parachute->shown = false;
}

bool ParachuteTurtleBase::OnScreen() {
    return !(m_position.x > OFF_RIGHT || m_position.x < OFF_LEFT);
}

void ParachuteTurtleBase::DeleteParts() {
    TurtlePart** parts[] = {&body, &head, &limb2, &limb1, &pivotLimb2, &pivotLimb1};
    for (TurtlePart** part : parts) {
        delete *part;
        *part = NULL;
    }
    delete parachute;
    parachute = NULL;
}

void ParachuteTurtleBase::PostEffect(D3DXVECTOR3 position, float scale, int effectKind, Sprite* target) {
    EffectRequestEvent* event = new EffectRequestEvent();
    event->SetPosition(position);
    event->SetScale(scale);
    event->SetEffectKind(effectKind);
    if (target != NULL) event->SetTarget(target);
    GameApp::GetInstance()->PostEvent(event, 0);
}

void ParachuteTurtleBase::FacingAnimation() {
    if (movingRight) {
        AnimateLimbsRight();
    } else if (movingLeft) {
        AnimateLimbsLeft();
    }
}

// The walking pose: every part shows the frame of the facing and the limbs swing at the turtle's
// speed in degrees per second. The angles of this frame may pass the limit by one step; the clamp
// acts from the next frame on.
void ParachuteTurtleBase::AnimateLimbs(int frame, float pivotLimb1Offset) {
    TurtlePart* parts[] = {pivotLimb1, pivotLimb2, limb1, limb2, head, body};
    for (TurtlePart* part : parts) part->ShowFrame(frame);
    if (parachute != NULL) parachute->ShowFrame(frame);
    swingAngle += swingDirection * FrameTime() * speed;
    pivotLimb2->SetAngleDegrees(swingAngle);
    pivotLimb1->SetAngleDegrees(-swingAngle + pivotLimb1Offset);
    limb1->SetAngleDegrees(swingAngle);
    limb2->SetAngleDegrees(-swingAngle);
    ClampSwing(&swingDirection);
    for (TurtlePart* part : parts) part->Update();
}

void ParachuteTurtleBase::SpreadPose() {
    if (movingRight) {
        pivotLimb2->SetAngleDegrees(120);
        pivotLimb1->SetAngleDegrees(-120);
        pivotOffset1 = D3DXVECTOR3(15, 25, 0);
        pivotOffset2 = D3DXVECTOR3(-30, 25, 0);
    }
    if (movingLeft) {
        pivotLimb2->SetAngleDegrees(-120);
        pivotLimb1->SetAngleDegrees(120);
        pivotOffset1 = D3DXVECTOR3(-10, 25, 0);
        pivotOffset2 = D3DXVECTOR3(30, 25, 0);
    }
}

void ParachuteTurtleBase::HeadFirstPose() {
    TurtlePart* parts[] = {pivotLimb1, pivotLimb2, limb1, limb2, head, body};
    if (movingRight) {
        for (TurtlePart* part : parts) part->SetAngleDegrees(180);
        pivotOffset1 = D3DXVECTOR3(15, 25, 0);
        pivotOffset2 = D3DXVECTOR3(-30, 25, 0);
    }
    if (movingLeft) {
        for (TurtlePart* part : parts) part->SetAngleDegrees(180);
        pivotOffset1 = D3DXVECTOR3(-10, 25, 0);
        pivotOffset2 = D3DXVECTOR3(30, 25, 0);
    }
}

void ParachuteTurtleBase::ParachuteUpkeep() {
    if (parachute == NULL) return;
    if (!parachute->Update()) {
        parachute->Release();
        delete parachute;
        parachute = NULL;
    }
}

void ParachuteTurtleBase::UprightPose() {
    pivotOffset1 = D3DXVECTOR3(0, 0, 0);
    pivotOffset2 = D3DXVECTOR3(0, 0, 0);
    head->SetAngleDegrees(0);
    body->SetAngleDegrees(0);
}

// The free fall, upright with spread legs or head first: gravity, the drift toward the target,
// fire and black cloud while too fast, and the landing.
void ParachuteTurtleBase::FreeFall(bool headFirst) {
    FacingAnimation();
    if (headFirst) {
        HeadFirstPose();
    } else {
        SpreadPose();
    }
    float dt = FrameTime();
    verticalSpeed += DifficultyManager::GetInstance()->GetGravity() * dt;
    StepToward(target, speed / 5, verticalSpeed);
    ParachuteUpkeep();
    effectTimer -= dt;
    if (verticalSpeed > CRASH_SPEED && effectTimer <= 0) {
        PostEffect(m_position, 1.0f, EFFECT_FIRE, NULL);
        PostEffect(m_position, 0.5f, EFFECT_BLACK_CLOUD, NULL);
        effectTimer = (rand() % 5 + 2) * 0.05;
    }
    Land();
}

void ParachuteTurtleBase::Land() {
    if (target.y - m_position.y >= LANDING_MARGIN) return;
    if (verticalSpeed > CRASH_SPEED) {
        GameApp::GetInstance()->SetPlaying(false);
        keepUpdating = true;
        state = STATE_CRASHED;
    } else {
        state = STATE_WALK_OFF;
    }
}
