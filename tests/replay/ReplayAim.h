#pragma once

// A player that aims at the turtles: from the turtles as the last frame left them, it moves the cloud
// ahead of the lowest falling turtle that a puff can still catch and clicks there. Used to make the
// catching script (--aim with --record); the script then replays without it.
#include "ReplayHooks.h"
#include "TurtleManager.h"

namespace replay {

class Aim {
public:
    Aim();

    // The mouse input of the next frame, given the input of the last one; the keys stay as they are.
    Input Next(const Input& last);

private:
    struct Point {
        int x;
        int y;
    };
    // Where the turtle's head will be a few frames from now, from its move in the last frame.
    Point Ahead(int slot, int headX, int headY) const;

    int m_frame;
    int m_headX[TURTLE_SLOTS];  // the head's centre the frame before, for its speed
    int m_headY[TURTLE_SLOTS];
    int m_seenAt[TURTLE_SLOTS];     // the frame of that centre, 0 for none
    int m_clickedAt[TURTLE_SLOTS];  // the last click aimed at the turtle, 0 for none
    int m_aimedSlot;
};

}  // namespace replay
