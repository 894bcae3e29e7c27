#include "CatchManager.h"

#include "ClickPuff.h"
#include "CloudCursor.h"
#include "GameApp.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtlePart.h"
#include "TurtleTouchedEvent.h"

namespace {

const int GROWTH = 3;  // pixels on every side of a tested box

// Moves the corners of a box out by some pixels (in with a negative number); width and height stay.
void Grow(Rect* box, int by) {
    box->left -= by;
    box->top -= by;
    box->right += by;
    box->bottom += by;
}

// Whether the centre of other lies in the part's box grown for the test; the box is given back as it was.
bool HitsGrown(TurtlePart* part, const Rect* other) {
    Rect* box = part->GetHitBox();
    Grow(box, GROWTH);
    bool hit = part->HitTest(other);
    Grow(box, -GROWTH);
    return hit;
}

}  // namespace

CatchManager::CatchManager() {}

CatchManager::~CatchManager() {}

bool CatchManager::Init() {
    return true;
}

void CatchManager::Release() {}

// Every turtle, in slot order; the boxes are those of the previous frame.
void CatchManager::Update() {
    TurtleManager* turtles = TurtleManager::GetInstance();
    for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
        Turtle* turtle = turtles->GetTurtle(slot);
        if (turtle == NULL) continue;
        if (IsTouchedByPuff(turtle->head)) {
            turtle->touched = true;
            TurtleTouchedEvent* touched = new TurtleTouchedEvent();
            touched->SetTurtleIndex(slot);
            GameApp::GetInstance()->PostEvent(touched, 0);
        }
        if (turtle->kind == TURTLE_WALKING) KnockTurtle(turtle->body);
    }
}

bool CatchManager::IsTouchedByPuff(TurtlePart* part) {
    if (part == NULL) return false;
    CloudCursor* cursor = CloudCursor::GetInstance();
    for (int i = 0; i < CLICK_PUFFS; ++i) {
        ClickPuff* puff = cursor->GetPuff(i);
        if (puff == NULL || !puff->IsAlive()) continue;
        if (HitsGrown(part, puff->GetHitBox())) return true;
    }
    return false;
}

// Walking turtles are never knocked; the first turtle hit is marked, even if it was marked before.
bool CatchManager::KnockTurtle(TurtlePart* bumper) {
    if (bumper == NULL) return false;
    TurtleManager* turtles = TurtleManager::GetInstance();
    for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
        Turtle* turtle = turtles->GetTurtle(slot);
        if (turtle == NULL || turtle->kind == TURTLE_WALKING) continue;
        if (HitsGrown(bumper, turtle->GetHitBox())) {
            turtle->knocked = true;
            return true;
        }
    }
    return false;
}
