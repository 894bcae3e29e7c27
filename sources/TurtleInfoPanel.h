#pragma once

#include "BoundedSprite.h"
#include "EventListener.h"
#include "Singleton.h"

// The panel in the lower right corner: a turning dial, and over it the turtle touched last, drawn
// small, with its two names under it.
class TurtleInfoPanel : public BoundedSprite, public Singleton<TurtleInfoPanel>, public EventListener {
public:
    TurtleInfoPanel();
    virtual ~TurtleInfoPanel();

    bool Init() override;
    void Release() override;
    bool Update() override;
    void Draw() override;

    void OnEvent(Event* event) override;

protected:
    int m_shownSlot;  // -1: none
    float m_dialAngle;  // degrees
    const char* m_nameText;
    const char* m_adjectiveText;
};
