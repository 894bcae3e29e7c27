#include "TurtlePart.h"

namespace {

const int CELL_WIDTH = 81;
const int CELL_HEIGHT = 128;

}  // namespace

TurtlePart::TurtlePart() {}

TurtlePart::~TurtlePart() {}

bool TurtlePart::Init() {
    return Sprite::Init();
}

void TurtlePart::Release() {
    Sprite::Release();
}

// The part keeps the scale its turtle gives it; the hit box ignores that scale.
bool TurtlePart::Update() {
    SetUseGlobalScale(false);
    BoundedSprite::Update();
    return true;
}

void TurtlePart::Draw() {
    Sprite::Draw();
}

bool TurtlePart::SetKind(int partKind) {
    (void)partKind;
    Sprite::Init();
    return true;
}

bool TurtlePart::SetKindFrom(int partKind, int frameCount, const PartFrames* table, int rows) {
    delete[] m_frames;
    m_frames = new Rect[frameCount];
    for (int row = 0; row < rows; row++) {
        if (table[row].partKind != partKind) continue;
        for (int i = 0; i < table[row].filled && i < frameCount; i++) {
            m_frames[i].Set(table[row].cells[i][0], table[row].cells[i][1], CELL_WIDTH, CELL_HEIGHT);
        }
        m_hitWidth = table[row].hitWidth;
        m_hitHeight = table[row].hitHeight;
        break;
    }
    LoadTexture("tutle-data2.dds");
    TurtlePart::Init();
    return true;
}
