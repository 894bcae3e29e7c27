#include "ReplayApp.h"

#include "GameOverScene.h"
#include "InGameScene.h"
#include "PlayScene.h"
#include "Scene.h"

namespace replay {

int ReplayApp::SceneId() const {
    if (m_scene == NULL) return 0;
    if (dynamic_cast<PlayScene*>(m_scene) != NULL) return SCENE_PLAY;
    if (dynamic_cast<GameOverScene*>(m_scene) != NULL) return SCENE_GAMEOVER;
    if (dynamic_cast<InGameScene*>(m_scene) != NULL) return SCENE_INGAME;
    return -1;
}

}  // namespace replay
