#pragma once

#include "EventListener.h"
#include "Singleton.h"

class Turtle;

enum { TURTLE_SLOTS = 500 };

// Owns every turtle in 500 fixed slots, whose index is the turtle's identity, and spawns new ones
// on a countdown set by the difficulty.
class TurtleManager : public Singleton<TurtleManager>, public EventListener {
public:
    TurtleManager();
    virtual ~TurtleManager();

    bool Init();
    void Release();
    bool Update();
    void Draw();

    virtual void OnEvent(Event* event);
    void Spawn(int kind, float x, float y, float z);
    void ClearAll();
    Turtle* GetTurtle(int slot);

protected:
    Turtle* turtles[TURTLE_SLOTS];
};
