#include "Turtle.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "FieldReader.h"
#include "GameApp.h"
#include "RankingTable.h"
#include "TurtlePart.h"

namespace {

const float INIT_PART_SCALE = 0.3f;
const float SWING_LIMIT = 10.0f;

const int PERSON_NAME_COUNT = 30;
const char* const PERSON_NAMES[] = {
    "김민준", "이서준", "박도윤", "최예준", "정시우", "강하준", "조주원", "윤지호", "장지후", "임준서",
    "한서연", "오서윤", "서지우", "신서현", "권민서", "황하은", "안하윤", "송윤서", "전지유", "홍길동",
    "유채원", "고수아", "문지아", "양지윤", "손다은", "배은서", "남궁민수", "제갈민호", "황보영미", "선우진아",
};

const int ADJECTIVE_COUNT = 133;
const char* const ADJECTIVES[] = {
    "교장 같은", "교감 같은", "순진한", "이빨도 안닦은", "병력비리저지를", "오늘은 깔끔한", "코를 고는",
    "집도 없는", "숫자도 못세는", "만화책만 보는", "노래하는", "오늘은 한가한", "인생을 포기한", "천재적인",
    "잘도 자는", "똥밟은", "상대하기 힘든", "접근하기 힘든", "책만 보는", "그림 그리는", "한숨만 쉬는",
    "다죽어가는", "강력한카리스마", "눈빛이 무서운", "가끔버벅거리는", "글자도못읽는", "변태적인", "좀착한듯한",
    "외계인", "개그맨", "진짜개그맨", "닌자", "CTO", "농구하는", "퍼즐만하는", "춤추는", "총맞은", "사감같은",
    "락커", "소등시간안지킨", "당번", "랩하는", "라면파는", "주운거만먹는", "맨날땅에뒹구는", "개그만하는",
    "여자밝히는", "아바마마", "개념없는", "로봇매니아", "리플다는", "꽁기꽁기한", "커피중독자", "시험0점",
    "수능탈락", "수능만점", "맨발로다닌", "원주민", "원주민 여자", "잘뒈진", "맛있는", "전투력강화된", "상한",
    "돈도없는", "가난한", "재개발 해야할", "수식어없는", "행퀠", "뷁뒒", "뇌충이닮은", "잠꾸러기", "욕만하는",
    "좋은게없는", "보면웃기는", "정색하는", "불쌍한", "인조인간", "뭐야?", "괴물", "Monster", "배고픈",
    "한방에곰을잡은", "10살에곰을잡은", "알거다아는", "늙은", "럭셔리한", "지존적인", "밥만 먹는", "기숙사가는",
    "오크", "폰을찾는", "컴퓨터페인", "좌절하는", "바닥나는", "양심가책을느낀", "장농에 낀", "전혀알수없는",
    "살아서 돌아온", "인간이하", "우걱우걱", "고무고무", "마귀할망구", "연세가 많으신", "절름발이", "느긋한",
    "정상이 아닌", "온전하지 않은", "정상에 오른", "천한직업", "강남에 사는", "지리산에 사는", "돈많이 버는",
    "경로당에 가는", "책에서 봤던", "장남", "겨자먹은", "으스대는", "편찮으신", "머리가 아프신", "내여자니깐",
    "MD듣는", "mp3를 산", "이발관에 가는", "시내에놀러가는", "전학온", "구지가를 읊은", "용궁탕을 먹은",
    "도살장에 가는", "3일 밤샌", "비상식량", "산삼을 발견한", "이빨에 초콜릿낀", "벌써 잊어버린",
};

static_assert(sizeof(PERSON_NAMES) / sizeof(PERSON_NAMES[0]) == PERSON_NAME_COUNT, "30 person names");
static_assert(sizeof(ADJECTIVES) / sizeof(ADJECTIVES[0]) == ADJECTIVE_COUNT, "133 adjectives");

// Copies at most TURTLE_TEXT_SIZE - 1 bytes of text into field, NUL-terminated; a double-byte
// character that would not fit whole is left out rather than split.
void CopyText(char* field, const char* text) {
    int kept = FieldReader::FitWholeCharacters(text, (int)strlen(text), TURTLE_TEXT_SIZE - 1);
    memcpy(field, text, kept);
    field[kept] = '\0';
}

// A part takes the head's x and y, keeping its own z, and the turtle's part scale.
void FollowHead(TurtlePart* part, const D3DXVECTOR3& head, float scale) {
    D3DXVECTOR3 position = part->GetPosition();
    position.x = head.x;
    position.y = head.y;
    part->SetPosition(position);
    part->SetScale(scale);
}

void PlacePivot(TurtlePart* limb, const D3DXVECTOR3& offset) {
    D3DXVECTOR3 position = limb->GetPosition();
    limb->SetPivot(D3DXVECTOR3(position.x + offset.x, position.y + offset.y, 0));
}

}  // namespace

Turtle::Turtle()
    : kind(0),
      pivotLimb1(NULL),
      pivotLimb2(NULL),
      limb1(NULL),
      limb2(NULL),
      body(NULL),
      head(NULL),
      touched(false),
      keepUpdating(false),
      knocked(false),
      pivotOffset1(0, 0, 0),
      pivotOffset2(0, 0, 0),
      swingAngle(0.0f),
      speed(2.0f),
      previousX(0.0f),
      partScale(0.0f) {
    name[0] = '\0';
    adjective[0] = '\0';
}

Turtle::~Turtle() {}

bool Turtle::Init() {
    partScale = INIT_PART_SCALE;
    PickNames();
    Sprite::Init();
    return true;
}

void Turtle::Release() {
    Sprite::Release();
}

bool Turtle::Update() {
    head->SetPosition(m_position);
    head->SetScale(partScale);
    D3DXVECTOR3 at = head->GetPosition();
    FollowHead(body, at, partScale);
    FollowHead(limb2, at, partScale);
    FollowHead(limb1, at, partScale);
    FollowHead(pivotLimb2, at, partScale);
    FollowHead(pivotLimb1, at, partScale);
    PlacePivot(pivotLimb1, pivotOffset1);
    PlacePivot(pivotLimb2, pivotOffset2);
    BoundedSprite::Update();
    return true;
}

void Turtle::Draw() {
    body->Draw();
    pivotLimb1->Draw();
    head->Draw();
    pivotLimb2->Draw();
    limb1->Draw();
    limb2->Draw();
    Sprite::Draw();
}

void Turtle::SetKind(int kind) {
    this->kind = kind;
}

void Turtle::SetPartScale(float scale) {
    partScale = scale;
}

float Turtle::GetPartScale() {
    return partScale;
}

const char* Turtle::GetName() {
    return name;
}

const char* Turtle::GetAdjective() {
    return adjective;
}

// The person name comes from the built-in names followed by the ranking table's names, so a name
// that stands there several times is drawn that many times as often.
void Turtle::PickNames() {
    RankingTable* ranking = RankingTable::GetInstance();
    int n = ranking->GetCount();
    int i = rand() % (PERSON_NAME_COUNT + n);
    CopyText(name, i < PERSON_NAME_COUNT ? PERSON_NAMES[i] : ranking->GetName(i - PERSON_NAME_COUNT));
    int j = rand() % ADJECTIVE_COUNT;
    CopyText(adjective, ADJECTIVES[j]);
}

float Turtle::FrameTime() {
    return GameApp::GetInstance()->GetFrameTime();
}

bool Turtle::StepToward(const D3DXVECTOR3& target, float rate, float extraSpeed) {
    float dt = FrameTime();
    float dx = target.x - m_position.x;
    float dy = target.y - m_position.y;
    double d = sqrt((double)dx * dx + (double)dy * dy);
    if (d == 0) {
        m_position.y += extraSpeed * dt;
        return false;
    }
    double c = d / rate;
    m_position.x += (dx / c) * dt;
    m_position.y += (dy / c + extraSpeed) * dt;
    return true;
}

void Turtle::ClampSwing(int* swingDirection) {
    if (swingAngle > SWING_LIMIT) {
        *swingDirection = -1;
        swingAngle = SWING_LIMIT;
    }
    if (swingAngle < -SWING_LIMIT) {
        *swingDirection = 1;
        swingAngle = -SWING_LIMIT;
    }
}
