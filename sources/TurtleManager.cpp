#include "TurtleManager.h"

#include <stdlib.h>

#include "DifficultyManager.h"
#include "Event.h"
#include "FallingTurtle.h"
#include "GameApp.h"
#include "ParachuteTurtle.h"
#include "SafeRelease.h"
#include "SpawnTurtleEvent.h"
#include "Turtle.h"
#include "WalkingTurtle.h"

namespace {

// One countdown for the whole program: it starts at 0, so the first update asks for a turtle, and a
// new game does not reset it.
float spawnTimer = 0.0f;

const D3DXVECTOR3 SPAWN_POINT(320, -50, 0);

}  // namespace

TurtleManager::TurtleManager() {
    for (int i = 0; i < TURTLE_SLOTS; i++) turtles[i] = NULL;
}

TurtleManager::~TurtleManager() {
    ClearAll();
}

bool TurtleManager::Init() {
    GameApp::GetInstance()->RegisterListener(EVENT_SPAWN_TURTLE, this);
    return true;
}

void TurtleManager::Release() {}

// The playing flag is read for every slot: a crash in one turtle's update already holds for the
// slots after it.
bool TurtleManager::Update() {
    GameApp* app = GameApp::GetInstance();
    for (int i = 0; i < TURTLE_SLOTS; i++) {
        if (turtles[i] == NULL) continue;
        if (app->IsPlaying()) {
            if (!turtles[i]->Update()) ReleaseAndDelete(turtles[i]);
        } else if (turtles[i]->keepUpdating) {
            turtles[i]->Update();
        }
    }

    spawnTimer -= app->GetFrameTime();
    if (spawnTimer < 0.0f) {
        float interval = DifficultyManager::GetInstance()->GetSpawnInterval();
        spawnTimer = (rand() % 2) * 0.1f + interval;
        SpawnTurtleEvent* request = new SpawnTurtleEvent();
        int f = rand() % 50;
        if (f == 0) {
            request->SetKind(TURTLE_FALLING);
        } else if (f == 1) {
            // Three times in four this request stays without a kind and spawns nothing.
            if (rand() % 4 == 0) request->SetKind(TURTLE_WALKING);
        } else {
            request->SetKind(TURTLE_PARACHUTE);
        }
        request->SetPosition(SPAWN_POINT);
        app->PostEvent(request, 0);
    }
    return true;
}

// From the last slot down, so a turtle in a lower slot lies over one in a higher slot.
void TurtleManager::Draw() {
    for (int i = TURTLE_SLOTS - 1; i >= 0; i--) {
        if (turtles[i] != NULL) turtles[i]->Draw();
    }
}

void TurtleManager::OnEvent(Event* event) {
    if (event->GetType() != EVENT_SPAWN_TURTLE) return;
    SpawnTurtleEvent* request = static_cast<SpawnTurtleEvent*>(event);
    D3DXVECTOR3 position = request->GetPosition();
    Spawn(request->GetKind(), position.x, position.y, position.z);
}

// The parachute turtle is put at the point after its Init has chosen its target; the other two are
// put there before their Init, which replaces what it must of the point.
void TurtleManager::Spawn(int kind, float x, float y, float z) {
    int slot = 0;
    while (slot < TURTLE_SLOTS && turtles[slot] != NULL) slot++;
    if (slot == TURTLE_SLOTS) return;

    Turtle* turtle = NULL;
    switch (kind) {
    case TURTLE_PARACHUTE:
        turtle = new ParachuteTurtle();
        break;
    case TURTLE_FALLING:
        turtle = new FallingTurtle();
        break;
    case TURTLE_WALKING:
        turtle = new WalkingTurtle();
        break;
    default:
        return;
    }
    turtles[slot] = turtle;
    D3DXVECTOR3 position(x, y, z);
    if (kind == TURTLE_PARACHUTE) {
        turtle->Init();
        turtle->SetPosition(position);
    } else {
        turtle->SetPosition(position);
        turtle->Init();
    }
    turtle->SetKind(kind);
}

void TurtleManager::ClearAll() {
    for (int i = 0; i < TURTLE_SLOTS; i++) ReleaseAndDelete(turtles[i]);
}

Turtle* TurtleManager::GetTurtle(int slot) {
    if (slot < 0 || slot >= TURTLE_SLOTS) return NULL;
    return turtles[slot];
}
