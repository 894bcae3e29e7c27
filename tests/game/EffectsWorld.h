#pragma once

// The world of the effects: the application's clock on the fake clock and its event manager
// delivering, a graphics device that records every sprite draw, a fake texture under each file name
// that the effects load, and the effect manager registered for the effect requests.
#include <stdlib.h>

#include <vector>

#include "Effect.h"
#include "EffectManager.h"
#include "EffectRequestEvent.h"
#include "GameFixture.h"
#include "GraphicsFakes.h"

namespace gametest {

class EffectsWorld : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        app_.FrameTimer::Init();
        textures_.Plant(&cloud_, "cloud.dds");
        textures_.Plant(&mouseCloud_, "mouse_cloud.dds");
        textures_.Plant(&fire_, "Effect_Fire.dds");
        textures_.Plant(&pung_, "Effect_Pung.dds");
        effects_.Init();
        srand(1);
    }

    // Posts a request as the game's senders do; it is delivered at the next frame's dispatch.
    void Request(int kind, D3DXVECTOR3 at, float scale, Sprite* target = nullptr) {
        EffectRequestEvent* request = new EffectRequestEvent();
        request->SetPosition(at);
        request->SetScale(scale);
        request->SetEffectKind(kind);
        if (target != nullptr) request->SetTarget(target);
        app_.PostEvent(request, 0);
    }

    // One frame of the given milliseconds as the game runs it for the effects: the clock, the
    // delivery of what was posted before, the update, and the draw, recorded afresh.
    void Frame(DWORD ms) {
        Advance(ms);
        app_.Tick();
        app_.DispatchEvents();
        effects_.Update();
        Draw();
    }
    void Draw() {
        graphics_.sprite.draws.clear();
        effects_.Draw();
    }
    const std::vector<SpriteDraw>& Draws() { return graphics_.sprite.draws; }

    int LiveEffects() {
        int live = 0;
        for (int i = 0; i < EFFECT_SLOTS; ++i) live += effects_.GetEffect(i) != nullptr;
        return live;
    }

    TestApp app_;
    RecordingGraphics graphics_;
    FakeTexture cloud_, mouseCloud_, fire_, pung_;
    PlantedTextures textures_;
    EffectManager effects_;
};

}  // namespace gametest
