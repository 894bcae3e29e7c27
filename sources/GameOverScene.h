#pragma once

#include "BoundedSprite.h"
#include "Scene.h"
#include "Singleton.h"

// The game-over screen: the title and a button over the still running game. Holding the cloud's left
// button over the button opens the name-entry dialog and then starts a new game.
class GameOverScene : public Scene, public BoundedSprite, public Singleton<GameOverScene> {
public:
    GameOverScene();
    virtual ~GameOverScene();

    virtual bool Init();
    virtual void Release();
    virtual bool Update();
    virtual void Draw();

    void HandleButton();
    bool IsHovered();

private:
    void PostButtonCloud();
    void Restart();

    int m_cloudsPosted;
    bool m_hovered;
};
