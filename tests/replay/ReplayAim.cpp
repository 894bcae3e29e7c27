#include "ReplayAim.h"

#include "ParachuteTurtleBase.h"
#include "Rect.h"
#include "Turtle.h"
#include "TurtlePart.h"

namespace replay {

namespace {

const int kLeadFrames = 5;     // how far ahead of the head the puff is put
const int kRetryFrames = 20;   // a turtle that was clicked at and not caught is aimed at again after these
const int kNearEnough = 12;    // pixels from the aim point at which the cloud clicks where it is
const int kWidth = 640;
const int kHeight = 480;
const int kTopmost = 8;        // the cloud does not go above this: a turtle still higher is left for later

// The states in which a touched turtle is caught.
bool Catchable(Turtle* turtle) {
    ParachuteTurtleBase* flying = dynamic_cast<ParachuteTurtleBase*>(turtle);
    if (flying == NULL || turtle->head == NULL) return false;
    const int state = flying->GetStateForTests();
    return (turtle->kind == TURTLE_PARACHUTE && state == STATE_FALL) ||
           (turtle->kind == TURTLE_FALLING && state == STATE_TUMBLE);
}

int Clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

int Distance(int ax, int ay, int bx, int by) {
    const int dx = ax > bx ? ax - bx : bx - ax;
    const int dy = ay > by ? ay - by : by - ay;
    return dx > dy ? dx : dy;
}

}  // namespace

Aim::Aim() : m_frame(0), m_aimedSlot(-1) {
    for (int i = 0; i < TURTLE_SLOTS; ++i) {
        m_headX[i] = 0;
        m_headY[i] = 0;
        m_seenAt[i] = 0;
        m_clickedAt[i] = 0;
    }
}

Aim::Point Aim::Ahead(int slot, int headX, int headY) const {
    Point p = {headX, headY};
    if (m_seenAt[slot] == m_frame - 1) {
        p.x += (headX - m_headX[slot]) * kLeadFrames;
        p.y += (headY - m_headY[slot]) * kLeadFrames;
    }
    return p;
}

Input Aim::Next(const Input& last) {
    ++m_frame;
    Input next = last;
    TurtleManager* manager = TurtleManager::GetInstance();
    if (manager == NULL) return next;

    // The lowest catchable head not clicked at lately.
    int best = -1;
    Point aim = {0, 0};
    for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
        Turtle* turtle = manager->GetTurtle(slot);
        if (turtle == NULL) {
            m_seenAt[slot] = 0;
            m_clickedAt[slot] = 0;
            continue;
        }
        if (!Catchable(turtle)) continue;
        const Rect* box = turtle->head->GetHitBox();
        const int headX = (box->left + box->right) / 2;
        const int headY = (box->top + box->bottom) / 2;
        const Point p = Ahead(slot, headX, headY);
        m_headX[slot] = headX;
        m_headY[slot] = headY;
        m_seenAt[slot] = m_frame;
        const bool waiting = m_clickedAt[slot] != 0 && m_frame - m_clickedAt[slot] < kRetryFrames;
        if (waiting || p.y < kTopmost) continue;
        if (best < 0 || p.y > aim.y) {
            best = slot;
            aim = p;
        }
    }

    // A click lasts one frame.
    if (last.left) {
        next.left = false;
        return next;
    }
    if (best < 0) return next;
    aim.x = Clamp(aim.x, 0, kWidth - 1);
    aim.y = Clamp(aim.y, 0, kHeight - 1);
    // The puff starts where the cloud was in the last frame: click there once it is near enough.
    if (m_aimedSlot == best && Distance(last.x, last.y, aim.x, aim.y) <= kNearEnough) {
        next.left = true;
        m_clickedAt[best] = m_frame;
        m_aimedSlot = -1;
    } else {
        next.x = aim.x;
        next.y = aim.y;
        m_aimedSlot = best;
    }
    return next;
}

}  // namespace replay
