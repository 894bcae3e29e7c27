#pragma once

// One turtle's world: the application's clock and event manager on a clock the test moves, the
// catch count in its sky background, the gravity of the difficulty manager, a ranking table read
// from the test's own folder, and a started sound manager whose play and stop requests are read
// from the layer's call log. Effect requests and scene changes are kept as they are delivered.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "BackgroundHolder.h"
#include "ChangeSceneEvent.h"
#include "DifficultyManager.h"
#include "EffectRequestEvent.h"
#include "EventListener.h"
#include "GameApp.h"
#include "ParachuteTurtle.h"
#include "ParachuteTurtleBase.h"
#include "RankingTable.h"
#include "SkyBackground.h"
#include "SoundManager.h"
#include "Sprite.h"
#include "TextureManager.h"
#include "layer/CallLog.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "winmm/LayerTime.h"

namespace turtletest {

inline DWORD g_now = 0;
inline DWORD Now() {
    return g_now;
}

struct EffectSeen {
    int kind;
    D3DXVECTOR3 position;
    float scale;
    Sprite* target;
};

// Keeps what the event manager delivers of the effect requests and the scene changes.
class EventLog : public EventListener {
public:
    void OnEvent(Event* event) override {
        if (event->GetType() == EVENT_EFFECT_REQUEST) {
            EffectRequestEvent* effect = static_cast<EffectRequestEvent*>(event);
            effects.push_back(
                EffectSeen{effect->GetEffectKind(), effect->GetPosition(), effect->GetScale(), effect->GetTarget()});
        } else if (event->GetType() == EVENT_CHANGE_SCENE) {
            scenes.push_back(static_cast<ChangeSceneEvent*>(event)->GetSceneId());
        }
    }
    std::vector<EffectSeen> effects;
    std::vector<int> scenes;
};

// Reaches a Sprite's angle and pivot, which only the sprite classes read.
struct SpriteView : Sprite {
    static float Angle(Sprite* sprite) { return sprite->*(&SpriteView::m_angle); }
    static D3DXVECTOR3 Pivot(Sprite* sprite) { return sprite->*(&SpriteView::m_pivot); }
    static float Scale(Sprite* sprite) { return sprite->*(&SpriteView::m_scale); }
};

// The radians Sprite::SetAngleDegrees stores for an angle in degrees.
inline float Radians(float degrees) {
    return degrees * 3.14f / 180.0f;
}

// A turtle kind with its flight fields open to the test.
template <typename Kind>
class Open : public Kind {
public:
    using Kind::gameOverPosted;
    using Kind::movingLeft;
    using Kind::movingRight;
    using Kind::parachute;
    using Kind::state;
    using Kind::stateTimer;
    using Kind::swingDirection;
    using Kind::target;
    using Kind::verticalSpeed;
    using Kind::effectTimer;
    using Kind::variant;
    float X() { return this->GetPosition().x; }
    float Y() { return this->GetPosition().y; }
    void MoveTo(float x, float y) { this->SetPosition(D3DXVECTOR3(x, y, 0)); }
};

class TurtleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        layer::SetTimeSource(Now);
        app_.FrameTimer::Init();
        app_.SetPlaying(true);
        app_.RegisterListener(EVENT_EFFECT_REQUEST, &log_);
        app_.RegisterListener(EVENT_CHANGE_SCENE, &log_);
        WriteSounds();
        layer::LogCallsInto(&calls_);
        sound_.Init();
        textures_.Init();
        holder_.Init();  // starts the tune
        difficulty_.Init();
        difficulty_.Update();  // the gravity of the game, 50
        ranking_.Init();
        gameOverCountdown = 2.0f;
        Sounds();
    }
    void TearDown() override {
        ranking_.Release();
        difficulty_.Release();
        holder_.Release();
        textures_.Release();
        sound_.Release();
        layer::LogCallsInto(nullptr);
        layer::SetTimeSource(nullptr);
    }

    void WriteSounds() {
        testsupport::WriteFile(dir_.File("bgsound.mid"), testsupport::MidiTune(64, 1.0));
        testsupport::WriteFile(dir_.File("cloud.wav"), testsupport::WavTone(880, 0.05));
        testsupport::WriteFile(dir_.File("wow.wav"), testsupport::WavTone(440, 0.05));
        testsupport::WriteFile(dir_.File("Dog.wav"), testsupport::WavTone(220, 0.05));
    }

    // The ranking file, one "name 0 score" line a name, read again by the table.
    void SetRankingNames(const std::vector<std::string>& names) {
        std::ofstream file(dir_.File("rank_data.dat"), std::ios::binary);
        for (size_t i = 0; i < names.size(); i++) file << (i ? "\n" : "") << names[i] << " 0 " << 100 - int(i);
        file.close();
        ranking_.Init();
    }

    // The next frame's clock tick, of ms milliseconds; then what the turtle does in it.
    void Tick(DWORD ms) {
        g_now += ms;
        app_.Tick();
    }
    bool Frame(Turtle* turtle, DWORD ms) {
        Tick(ms);
        bool alive = turtle->Update();
        app_.DispatchEvents();
        return alive;
    }

    int CatchCount() { return holder_.GetBackground()->GetCatchCount(); }
    // The sound requests since the last look, as "play wow.wav" or "stop bgsound.mid".
    std::vector<std::string> Sounds() {
        std::vector<std::string> seen;
        for (; looked_ < calls_.size(); looked_++) {
            std::istringstream line(calls_[looked_]);
            std::string call, first, second;
            line >> call >> first >> second;
            if (call == "sound") soundFiles_[second] = first;  // "sound FILE SEGMENT" as it is loaded
            if (call == "play" || call == "stop") seen.push_back(call + " " + soundFiles_[first]);
        }
        return seen;
    }

    testsupport::TempDir dir_;
    GameApp app_;
    EventLog log_;
    SoundManager sound_;
    TextureManager textures_;
    BackgroundHolder holder_;
    DifficultyManager difficulty_;
    RankingTable ranking_;
    std::vector<std::string> calls_;
    size_t looked_ = 0;
    std::map<std::string, std::string> soundFiles_;
};

// A turtle made, put at the spawn point (320, -50) and released as the turtle manager does: the
// parachute turtle is placed after its Init, the others before it.
template <typename Kind>
class Made {
public:
    Made() {
        const bool placedAfterInit = std::is_same<Kind, ParachuteTurtle>::value;
        if (!placedAfterInit) turtle.SetPosition(D3DXVECTOR3(320, -50, 0));
        turtle.Init();
        if (placedAfterInit) turtle.SetPosition(D3DXVECTOR3(320, -50, 0));
    }
    ~Made() { turtle.Release(); }
    Open<Kind> turtle;
};

}  // namespace turtletest
