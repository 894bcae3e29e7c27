#pragma once

// The managers that turtles, their spawner and the info panel reach, over an application and a
// texture manager that the test owns: the sound manager is not started, so nothing plays, and the
// pictures are whatever the working folder holds. Built in the game's order, torn down in reverse.
#include <d3dx9.h>

#include <ostream>
#include <vector>

#include "BackgroundHolder.h"
#include "DifficultyManager.h"
#include "EventListener.h"
#include "GameApp.h"
#include "RankingTable.h"
#include "SkyBackground.h"
#include "SoundManager.h"
#include "SpawnTurtleEvent.h"
#include "TurtleInfoPanel.h"
#include "TurtleManager.h"
#include "TurtleTouchedEvent.h"

class TurtleManagers {
public:
    TurtleManagers() {
        turtles.Init();
        panel.Init();
        holder.Init();
        ranking.Init();
        difficulty.Init();
    }
    ~TurtleManagers() {
        difficulty.Release();
        ranking.Release();
        holder.Release();
        panel.Release();
        turtles.Release();
    }

    // The turtles' share of a frame that the clock has already ticked, in the game's order: the
    // dispatch, then the turtle manager, the panel and the difficulty.
    void Step() {
        GameApp::GetInstance()->DispatchEvents();
        turtles.Update();
        panel.Update();
        difficulty.Update();
    }
    // A touch as the catch manager reports it, delivered at the next dispatch.
    void Touch(int slot) {
        TurtleTouchedEvent* touch = new TurtleTouchedEvent();
        touch->SetTurtleIndex(slot);
        GameApp::GetInstance()->PostEvent(touch, 0);
    }
    int Occupied() {
        int n = 0;
        for (int i = 0; i < TURTLE_SLOTS; i++) n += turtles.GetTurtle(i) != nullptr;
        return n;
    }

    SoundManager sound;
    TurtleManager turtles;
    TurtleInfoPanel panel;
    BackgroundHolder holder;
    RankingTable ranking;
    DifficultyManager difficulty;
};

// Takes the spawn requests in place of the turtle manager, when registered before it.
class SpawnLog : public EventListener {
public:
    struct Request {
        int kind;
        D3DXVECTOR3 position;
    };
    void OnEvent(Event* event) override {
        SpawnTurtleEvent* request = static_cast<SpawnTurtleEvent*>(event);
        requests.push_back({request->GetKind(), request->GetPosition()});
    }
    std::vector<Request> requests;
};

inline void PrintTo(const D3DXVECTOR3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
