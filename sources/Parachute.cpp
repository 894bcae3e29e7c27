#include "Parachute.h"

#include <stdlib.h>

#include "GameApp.h"

namespace {

const float LIFE = 3.0f;
const float RISE_SPEED = 20.0f;
const float SCALE = 0.3f;
const int HELD_ALPHA = 0xC8;

D3DCOLOR Tint(int alpha, int red, int green, int blue) {
    return (DWORD)(alpha & 0xFF) << 24 | (DWORD)(red & 0xFF) << 16 | (DWORD)(green & 0xFF) << 8 | (DWORD)(blue & 0xFF);
}

}  // namespace

Parachute::Parachute() : released(false), shown(false), life(0), red(0), green(0), blue(0) {}

Parachute::~Parachute() {}

bool Parachute::Init() {
    m_frames = new Rect[2];
    m_frames[0].Set(448, 0, 256, 256);
    m_frames[1].Set(704, 0, 256, 256);
    LoadTexture("tutle-data.dds");
    Sprite::Init();
    red = 255 + rand() % 1;  // always 255; the draw only moves the sequence on
    green = rand() % 256;
    blue = rand() % 256;
    life = LIFE;
    SetColor(Tint(HELD_ALPHA, red, green, blue));
    SetUseGlobalScale(false);
    return true;
}

void Parachute::Release() {
    Sprite::Release();
}

bool Parachute::Update() {
    if (life <= 0) return false;
    if (released) {
        float dt = GameApp::GetInstance()->GetFrameTime();
        life -= dt;
        m_position.y -= RISE_SPEED * dt;
        float a = life / 3 * 100 * 2;
        if (a > 0) SetColor(Tint((int)a, red, green, blue));
    }
    SetScale(SCALE);
    BoundedSprite::Update();
    return true;
}

void Parachute::Draw() {
    Sprite::Draw();
}
