#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChangeSceneEvent.h"
#include "EffectRequestEvent.h"
#include "Event.h"
#include "EventListener.h"
#include "GameFixture.h"
#include "SpawnTurtleEvent.h"
#include "TurtleTouchedEvent.h"

namespace {

using gametest::FakeClockTest;
using gametest::TestApp;

// An event that leaves its tag in a log when it is deleted.
class ProbeEvent : public Event {
public:
    ProbeEvent(int type, std::string tag, std::vector<std::string>* deleted)
        : m_tag(std::move(tag)), m_deleted(deleted) {
        SetType(type);
    }
    ~ProbeEvent() override { m_deleted->push_back(m_tag); }
    const std::string& Tag() const { return m_tag; }

private:
    std::string m_tag;
    std::vector<std::string>* m_deleted;
};

class LogListener : public EventListener {
public:
    explicit LogListener(std::string name) : m_name(std::move(name)) {}
    void OnEvent(Event* event) override {
        const std::string& tag = static_cast<ProbeEvent*>(event)->Tag();
        received.push_back(m_name + ":" + tag);
        if (onEvent) onEvent(tag);
    }
    std::vector<std::string> received;
    std::function<void(const std::string&)> onEvent;

private:
    std::string m_name;
};

const int PROBE = 90;
const int UNHEARD = 91;

class EventManagerTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        app.FrameTimer::Init();
        app.RegisterListener(PROBE, &listener);
    }
    void Post(const std::string& tag, float delay, int type = PROBE) {
        app.PostEvent(new ProbeEvent(type, tag, &deleted), delay);
    }
    // Moves the clock on and runs the first two steps of a frame.
    void NextFrame(DWORD ms) {
        Advance(ms);
        app.Tick();
        app.DispatchEvents();
    }

    TestApp app;
    LogListener listener{"first"};
    std::vector<std::string> deleted;
};

TEST_F(EventManagerTest, ImmediateEventsWaitForTheDispatchAndArriveInPostingOrder) {
    Post("a", 0.0f);
    Post("b", -2.0f);
    EXPECT_TRUE(listener.received.empty());
    app.DispatchEvents();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:a", "first:b"}));
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
    app.DispatchEvents();
    EXPECT_EQ(listener.received.size(), 2u);
}

TEST_F(EventManagerTest, EventsPostedDuringTheDrainFollowInTheSameDrain) {
    listener.onEvent = [this](const std::string& tag) {
        if (tag == "a") Post("a2", 0.0f);
        if (tag == "a2") Post("a3", 0.0f);
    };
    Post("a", 0.0f);
    Post("b", 0.0f);
    app.DispatchEvents();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:a", "first:b", "first:a2", "first:a3"}));
}

TEST_F(EventManagerTest, TheFirstListenerOfATypeStays) {
    LogListener second("second");
    app.RegisterListener(PROBE, &second);
    Post("a", 0.0f);
    app.DispatchEvents();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:a"}));
    EXPECT_TRUE(second.received.empty());
}

TEST_F(EventManagerTest, EventWithoutListenerIsDeletedUndelivered) {
    Post("lost", 0.0f, UNHEARD);
    Post("lost later", 0.5f, UNHEARD);
    NextFrame(600);
    EXPECT_TRUE(listener.received.empty());
    EXPECT_EQ(deleted, (std::vector<std::string>{"lost later", "lost"}));
}

TEST_F(EventManagerTest, PositiveDelayWaitsUntilTotalTimeReachesItsDueTime) {
    NextFrame(1000);  // total time 1.0
    Post("late", 0.5f);
    Post("now", 0.0f);
    Post("soon", 0.25f);
    NextFrame(250);  // 1.25: "soon" is due, and comes before the immediate event
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:soon", "first:now"}));
    NextFrame(125);  // 1.375
    EXPECT_EQ(listener.received.size(), 2u);
    NextFrame(125);  // 1.5: exactly due
    EXPECT_EQ(listener.received.back(), "first:late");
    EXPECT_EQ(deleted.size(), 3u);
}

TEST_F(EventManagerTest, DueEventsKeepPostingOrderAndPassOnesNotYetDue) {
    Post("x", 0.3f);
    Post("y", 0.1f);
    Post("z", 0.2f);
    Post("w", 0.9f);
    NextFrame(300);
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:x", "first:y", "first:z"}));
}

TEST_F(EventManagerTest, DelayedEventPostedDuringADispatchIsNeverDueInIt) {
    NextFrame(1000000);  // a total time at which a tiny delay rounds away in float
    listener.onEvent = [this](const std::string& tag) {
        if (tag == "a") Post("tiny", 0.00001f);
        if (tag == "d") Post("also tiny", 0.00001f);
    };
    Post("a", 0.0f);
    Post("d", 0.5f);
    NextFrame(500);
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:d", "first:a"}));
    NextFrame(1);
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first:d", "first:a", "first:also tiny", "first:tiny"}));
}

TEST_F(EventManagerTest, WaitingEventsAreFreedWithTheManager) {
    std::vector<std::string> gone;
    {
        TestApp other;
        other.PostEvent(new ProbeEvent(PROBE, "queued", &gone), 0.0f);
        other.PostEvent(new ProbeEvent(PROBE, "delayed", &gone), 5.0f);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"queued", "delayed"}));
}

// Takes whatever the event manager delivers to it and notes its type and what its listener reads.
class FieldLog : public EventListener {
public:
    void OnEvent(Event* event) override {
        std::string line = std::to_string(event->GetType());
        switch (event->GetType()) {
        case EVENT_CHANGE_SCENE:
            line += " scene " + std::to_string(static_cast<ChangeSceneEvent*>(event)->GetSceneId());
            break;
        case EVENT_TURTLE_TOUCHED:
            line += " turtle " + std::to_string(static_cast<TurtleTouchedEvent*>(event)->GetTurtleIndex());
            break;
        case EVENT_EFFECT_REQUEST: {
            EffectRequestEvent* effect = static_cast<EffectRequestEvent*>(event);
            const D3DXVECTOR3 at = effect->GetPosition();
            line += " effect " + std::to_string(effect->GetEffectKind()) + " at " + std::to_string(int(at.x)) + "," +
                    std::to_string(int(at.y)) + "," + std::to_string(int(at.z)) + " scale " +
                    std::to_string(effect->GetScale()) + (effect->GetTarget() == nullptr ? " no target" : " target");
            break;
        }
        case EVENT_SPAWN_TURTLE: {
            const int kind = static_cast<SpawnTurtleEvent*>(event)->GetKind();
            line += kind >= 1 && kind <= 3 ? " kind " + std::to_string(kind) : " no kind";  // the three turtle kinds
            break;
        }
        }
        received.push_back(line);
    }
    std::vector<std::string> received;
};

// Each kind of event is made with its own type, so it reaches the listener of that type and no other;
// an effect request that sets only its kind comes at the origin with scale 1 and no target, and a
// spawn request whose kind was never set carries none of the turtle kinds.
TEST_F(EventManagerTest, EachKindOfEventReachesTheListenerOfItsType) {
    FieldLog scenes, effects, spawns, touches;
    app.RegisterListener(EVENT_CHANGE_SCENE, &scenes);
    app.RegisterListener(EVENT_EFFECT_REQUEST, &effects);
    app.RegisterListener(EVENT_SPAWN_TURTLE, &spawns);
    app.RegisterListener(EVENT_TURTLE_TOUCHED, &touches);
    ChangeSceneEvent* change = new ChangeSceneEvent();
    change->SetSceneId(SCENE_QUIT);
    app.PostEvent(change, 0.0f);
    TurtleTouchedEvent* touched = new TurtleTouchedEvent();
    touched->SetTurtleIndex(499);
    app.PostEvent(touched, 0.25f);
    EffectRequestEvent* effect = new EffectRequestEvent();
    effect->SetEffectKind(EFFECT_PUNG);
    app.PostEvent(effect, 0.0f);
    app.PostEvent(new SpawnTurtleEvent(), 0.0f);
    NextFrame(250);
    EXPECT_EQ(scenes.received, (std::vector<std::string>{"1 scene " + std::to_string(SCENE_QUIT)}));
    EXPECT_EQ(effects.received, (std::vector<std::string>{"2 effect 4 at 0,0,0 scale 1.000000 no target"}));
    EXPECT_EQ(touches.received, (std::vector<std::string>{"4 turtle 499"}));
    EXPECT_EQ(spawns.received, (std::vector<std::string>{"3 no kind"}));
    EXPECT_TRUE(listener.received.empty());
}

}  // namespace
