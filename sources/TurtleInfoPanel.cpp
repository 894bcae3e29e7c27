#include "TurtleInfoPanel.h"

#include "Event.h"
#include "GameApp.h"
#include "GraphicsDevice.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtleTouchedEvent.h"

TurtleInfoPanel::TurtleInfoPanel() : m_shownSlot(-1), m_dialAngle(0.0f), m_nameText(NULL), m_adjectiveText(NULL) {}

TurtleInfoPanel::~TurtleInfoPanel() {}

// Runs again at every new game: the panel is emptied, the dial keeps its angle.
bool TurtleInfoPanel::Init() {
    GameApp::GetInstance()->RegisterListener(EVENT_TURTLE_TOUCHED, this);
    m_nameText = NULL;
    m_adjectiveText = NULL;
    m_shownSlot = -1;
    delete[] m_frames;
    m_frames = new Rect[2];
    m_frames[0].Set(0, 0, 117, 170);
    m_frames[1].Set(117, 0, 117, 117);
    LoadTexture("round.dds");
    Sprite::Init();
    return true;
}

void TurtleInfoPanel::Release() {
    Sprite::Release();
}

bool TurtleInfoPanel::Update() {
    m_dialAngle += GameApp::GetInstance()->GetFrameTime() * 100;
    BoundedSprite::Update();
    return true;
}

// The shown turtle is lent to the panel for one base-class update and draw at the panel's point and
// scale, and then put back where it was.
void TurtleInfoPanel::Draw() {
    SetPosition(D3DXVECTOR3(570, 385, 0));
    m_source.Assign(m_frames[0]);
    SetAngleDegrees(0);
    Sprite::Draw();

    SetPosition(D3DXVECTOR3(570, 358, 0));
    m_source.Assign(m_frames[1]);
    SetAngleDegrees(m_dialAngle);
    Sprite::Draw();

    if (m_shownSlot == -1) return;
    Turtle* turtle = TurtleManager::GetInstance()->GetTurtle(m_shownSlot);
    if (turtle == NULL) return;

    D3DXVECTOR3 position = turtle->GetPosition();
    float partScale = turtle->GetPartScale();
    turtle->SetPartScale(0.7f);
    turtle->SetPosition(D3DXVECTOR3(570, 355, 0));
    turtle->Turtle::Update();
    turtle->Turtle::Draw();
    turtle->SetPosition(position);
    turtle->SetPartScale(partScale);
    turtle->Turtle::Update();

    m_nameText = turtle->GetName();
    m_adjectiveText = turtle->GetAdjective();
    GraphicsDevice* graphics = GraphicsDevice::GetInstance();
    graphics->DrawTextFormat(525, 415, 0xFF000000, "%s", m_adjectiveText);
    graphics->DrawTextFormat(525, 428, 0xFF000000, "%s 거북이", m_nameText);
}

void TurtleInfoPanel::OnEvent(Event* event) {
    if (event->GetType() != EVENT_TURTLE_TOUCHED) return;
    m_shownSlot = static_cast<TurtleTouchedEvent*>(event)->GetTurtleIndex();
}
