// The digest is built from integers only, so that both C runtimes print it alike.
#include "ReplayDigest.h"

#include <cmath>

#include "BackgroundHolder.h"
#include "ClickPuff.h"
#include "CloudCursor.h"
#include "Effect.h"
#include "EffectManager.h"
#include "ParachuteTurtleBase.h"
#include "ReplayApp.h"
#include "SkyBackground.h"
#include "Turtle.h"
#include "TurtleManager.h"

namespace replay {

namespace {

std::string Number(long long value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string digits;
    while (magnitude > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

std::string Point(Sprite* sprite) {
    const D3DXVECTOR3 p = sprite->GetPosition();
    return Hundredths(p.x) + "," + Hundredths(p.y);
}

int CatchCount() {
    BackgroundHolder* holder = BackgroundHolder::GetInstance();
    SkyBackground* sky = holder != NULL ? holder->GetBackground() : NULL;
    return sky != NULL ? sky->GetCatchCount() : -1;
}

// The turtle's flags as bits: 1 touched, 2 updated while the game stands still, 4 knocked.
int TurtleFlags(const Turtle& turtle) {
    return (turtle.touched ? 1 : 0) | (turtle.keepUpdating ? 2 : 0) | (turtle.knocked ? 4 : 0);
}

// A walking turtle has no flight state: 0.
std::string Turtles() {
    std::string part;
    TurtleManager* manager = TurtleManager::GetInstance();
    for (int slot = 0; manager != NULL && slot < TURTLE_SLOTS; ++slot) {
        Turtle* turtle = manager->GetTurtle(slot);
        if (turtle == NULL) continue;
        ParachuteTurtleBase* flying = dynamic_cast<ParachuteTurtleBase*>(turtle);
        const int state = flying != NULL ? flying->GetStateForTests() : 0;
        part += " t" + Number(slot) + ":" + Number(turtle->kind) + ":" + Number(state) + ":" +
                Number(TurtleFlags(*turtle)) + ":" + Point(turtle);
    }
    return part;
}

std::string Effects() {
    std::string part;
    EffectManager* manager = EffectManager::GetInstance();
    for (int slot = 0; manager != NULL && slot < EFFECT_SLOTS; ++slot) {
        Effect* effect = manager->GetEffect(slot);
        if (effect != NULL) part += " e" + Number(slot) + ":" + Number(effect->GetKind()) + ":" + Point(effect);
    }
    return part;
}

std::string Puffs() {
    std::string part;
    CloudCursor* cursor = CloudCursor::GetInstance();
    for (int i = 0; cursor != NULL && i < CLICK_PUFFS; ++i) {
        ClickPuff* puff = cursor->GetPuff(i);
        if (puff != NULL && puff->IsAlive()) part += " u" + Number(i) + ":" + Point(puff);
    }
    return part;
}

}  // namespace

std::string Hundredths(float value) {
    if (!std::isfinite(value)) return "nan";
    const long long n = static_cast<long long>(std::floor(static_cast<double>(value) * 100.0 + 0.5));
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
    const std::string cents = Number(static_cast<long long>(magnitude % 100));
    return (n < 0 ? "-" : "") + Number(static_cast<long long>(magnitude / 100)) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string Digest(ReplayApp& app, int frame) {
    std::string line = Number(frame);
    line += " s" + Number(app.SceneId());
    line += " p" + Number(app.IsPlaying() ? 1 : 0);
    line += " c" + Number(CatchCount());
    line += " |" + Turtles() + " |" + Effects() + " |" + Puffs();
    return line;
}

}  // namespace replay
