#pragma once

// The game application as the replay runs it: the real GameApp, with a look at its current scene.
#include "GameApp.h"

namespace replay {

class ReplayApp : public GameApp {
public:
    // The id of the current scene (SCENE_PLAY, ...), 0 when there is none.
    int SceneId() const;
};

}  // namespace replay
