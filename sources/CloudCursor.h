#pragma once

#include <windows.h>

#include "BoundedSprite.h"
#include "InputListener.h"
#include "Singleton.h"

class ClickPuff;

enum { CLICK_PUFFS = 50 };

// The player's pointer: a small cloud at the system cursor's place in the window that rains little
// clouds, and launches a click puff from its pool at every new press of the left button.
class CloudCursor : public BoundedSprite, public InputListener, public Singleton<CloudCursor> {
public:
    CloudCursor();
    virtual ~CloudCursor();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

    void OnKey(int action, int key) override;
    void OnMouse(DIMOUSESTATE state) override;

    bool IsButtonHeld();
    // Puff i of the pool, 0 to 49; NULL outside it or once the pool is released.
    ClickPuff* GetPuff(int i);

private:
    void LaunchPuff();

    POINT m_cursorPoint;
    float m_rainTimer;
    ClickPuff* m_puffs;
    bool m_buttonHeld;
};
