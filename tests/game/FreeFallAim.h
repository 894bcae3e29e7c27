#pragma once

// Where a player would aim a puff: a little ahead of the head of the lowest turtle that fell fast
// since the frame before, as far as it falls in two more frames.
#include <map>

#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtlePart.h"

namespace gametest {

class FreeFallAim {
public:
    explicit FreeFallAim(int frameMs) : frameMs_(frameMs) {}

    // Called once a frame; false when no turtle on the screen falls fast.
    bool Next(D3DXVECTOR3* aim) {
        bool found = false;
        std::map<Turtle*, D3DXVECTOR3> now;
        for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
            Turtle* turtle = TurtleManager::GetInstance()->GetTurtle(slot);
            if (turtle == nullptr || turtle->kind == TURTLE_WALKING) continue;
            const D3DXVECTOR3 head = turtle->head->GetPosition();
            now[turtle] = head;
            auto before = heads_.find(turtle);
            if (before == heads_.end()) continue;
            const D3DXVECTOR3 step = head - before->second;
            if (step.y < 80 * frameMs_ / 1000.0f || head.y < 40 || head.y > 380) continue;
            if (!found || head.y > aim->y) *aim = head + step * 2;
            found = true;
        }
        heads_ = now;
        return found;
    }

private:
    int frameMs_;
    std::map<Turtle*, D3DXVECTOR3> heads_;
};

}  // namespace gametest
