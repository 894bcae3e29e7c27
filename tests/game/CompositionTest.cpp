#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FreeFallAim.h"
#include "GameWorld.h"
#include "SpawnTurtleEvent.h"
#include "Turtle.h"
#include "TurtleManager.h"

namespace {

using Lines = std::vector<std::string>;

std::string Word(const std::string& line, int n) {
    std::istringstream in(line);
    std::string word;
    for (int i = 0; i <= n; ++i) in >> word;
    return word;
}

// The text up to its first digit: "Time:" of "Time:12.5".
std::string Leading(const std::string& text) {
    size_t digit = text.find_first_of("0123456789");
    return text.substr(0, digit);
}

// One frame as the platform saw it: the calls of its updates (input read, the pointer asked for,
// sounds played and stopped, dialogs), then its drawing as one entry for each run of draws from one
// texture and each text, up to the present.
struct FrameCalls {
    Lines updates;
    Lines draws;
    Lines texts;  // whole, as drawn
};

// What the platform saw of the game: the start-up calls, up to the mark, and then every frame.
struct Composition {
    Composition(const Lines& log, size_t started) {
        std::map<std::string, std::string> files;  // texture or sound pointer -> file name
        bool drawing = false;
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string& line = log[i];
            const std::string kind = Word(line, 0);
            if (kind == "texture" || kind == "sound") files[Word(line, 2)] = Word(line, 1);
            std::string entry = line;
            if (kind == "texture" || kind == "sound") entry = kind + " " + Word(line, 1);
            if (kind == "sprite") entry = files[Word(line, 1)];
            if (kind == "text") entry = "text " + Leading(Word(line, 4));
            if (kind == "play" || kind == "stop") entry = kind + " " + files[Word(line, 1)];
            if (i < started) {
                startup.push_back(entry);
                continue;
            }
            if (frames.empty() || (!drawing && frames.back().draws.size() > 0)) frames.emplace_back();
            FrameCalls& frame = frames.back();
            if (kind == "clear") drawing = true;
            if (!drawing) {
                if (kind != "texture") frame.updates.push_back(entry);
                continue;
            }
            if (kind == "text") frame.texts.push_back(line.substr(line.find("color ") + 15));
            if (kind == "sprite" || kind == "text" || kind == "present") {
                if (frame.draws.empty() || frame.draws.back() != entry) frame.draws.push_back(entry);
            }
            if (kind == "play" || kind == "stop") frame.updates.push_back(entry + " while drawing");
            if (kind == "present") drawing = false;
        }
    }
    Lines Starting(const std::string& kind) const {
        Lines found;
        for (const std::string& line : startup) {
            if (Word(line, 0) == kind) found.push_back(line);
        }
        return found;
    }
    // The first frame from `from` on whose updates hold the call, or -1.
    int FrameWith(const std::string& update, int from = 0) const {
        for (int i = from; i < int(frames.size()); ++i) {
            const Lines& u = frames[size_t(i)].updates;
            if (std::find(u.begin(), u.end(), update) != u.end()) return i;
        }
        return -1;
    }

    Lines startup;
    std::vector<FrameCalls> frames;
};

// The layer of the picture that each texture and text belongs to, back to front; the info panel
// writes the other texts.
int LayerOf(const std::string& entry) {
    const struct {
        const char* entry;
        int layer;
    } layers[] = {{"RbackGround-sky.dds", 0}, {"text Catch", 0},        {"wood2.dds", 1},       {"wood_back.dds", 1},
                  {"wood_overlap.dds", 1},    {"safeLine.dds", 1},      {"tutle-data.dds", 2},  {"tutle-data2.dds", 2},
                  {"mouse_cloud.dds", 3},     {"Effect_Fire.dds", 3},   {"Effect_Pung.dds", 3}, {"gameover.dds", 4},
                  {"round.dds", 5},           {"cloud.dds", 6},         {"text Time:", 7},      {"present", 8}};
    for (const auto& l : layers) {
        if (entry == l.entry) return l.layer;
    }
    return entry.compare(0, 5, "text ") == 0 ? 5 : -1;
}

const char* const kLayerNames[] = {"sky", "wood", "turtles", "effects", "scene", "panel", "cloud cursor",
                                   "time line", "present"};

// The layers a frame drew, in its order; a layer drawn again after a later one shows twice.
Lines LayersOf(const Lines& draws) {
    Lines layers;
    for (const std::string& entry : draws) {
        int layer = LayerOf(entry);
        std::string name = layer < 0 ? "unknown " + entry : kLayerNames[layer];
        if (layers.empty() || layers.back() != name) layers.push_back(name);
    }
    return layers;
}

class CompositionTest : public gametest::GameWorld {
protected:
    // Start-up without a frame: the log up to here is the start-up's.
    void StartOnly() {
        ASSERT_TRUE(app_.Init());
        started_ = true;
        started = calls_.size();
    }
    Composition Seen() { return Composition(calls_, started); }
    bool Logged(const std::string& line) { return std::find(calls_.begin(), calls_.end(), line) != calls_.end(); }
    std::string TextureOf(const std::string& file) {
        for (const std::string& line : calls_) {
            if (Word(line, 0) == "texture" && Word(line, 1) == file) return Word(line, 2);
        }
        return "?";
    }

    size_t started = 0;
};

TEST_F(CompositionTest, StartUpLoadsTheSoundsThenThePicturesInTheManagersOrderAndStartsTheTuneOnce) {
    StartOnly();
    Composition c = Seen();
    EXPECT_EQ(c.Starting("sound"), (Lines{"sound bgsound.mid", "sound cloud.wav", "sound wow.wav", "sound Dog.wav"}));
    // The cloud cursor, the wood, the info panel and the sky load theirs at start-up; the rest load
    // theirs when they are first made.
    EXPECT_EQ(c.Starting("texture"), (Lines{"texture cloud.dds", "texture wood2.dds", "texture safeLine.dds",
                                            "texture round.dds", "texture RbackGround-sky.dds"}));
    EXPECT_EQ(c.Starting("play"), (Lines{"play bgsound.mid"}));
    size_t lastSound = 0, firstTexture = c.startup.size();
    for (size_t i = 0; i < c.startup.size(); ++i) {
        if (Word(c.startup[i], 0) == "sound") lastSound = i;
        if (Word(c.startup[i], 0) == "texture") firstTexture = std::min(firstTexture, i);
    }
    EXPECT_LT(lastSound, firstTexture) << "the sound manager comes before the cloud cursor";
}

TEST_F(CompositionTest, EveryFrameUpdatesThenDrawsEachLayerOnceBackToFront) {
    StartOnly();
    srand(1);
    for (int i = 0; i < 4; ++i) TurtleManager::GetInstance()->Spawn(TURTLE_PARACHUTE, 120.0f + 100 * i, 100, 0);
    Frames(20);
    app_.SetPlaying(false);
    PostScene(SCENE_GAMEOVER);
    Frames(3);
    Composition c = Seen();
    ASSERT_EQ(c.frames.size(), 23u);

    // The cloud cursor's rain, asked for in the first frame, is among the effects from the second.
    EXPECT_EQ(LayersOf(c.frames[0].draws),
              (Lines{"sky", "wood", "turtles", "panel", "cloud cursor", "time line", "present"}));
    const Lines play = {"sky", "wood", "turtles", "effects", "panel", "cloud cursor", "time line", "present"};
    Lines over = play;
    over.insert(over.begin() + 4, "scene");
    for (size_t i = 1; i < 20; ++i) EXPECT_EQ(LayersOf(c.frames[i].draws), play) << "frame " << i;
    for (size_t i = 20; i < 23; ++i) EXPECT_EQ(LayersOf(c.frames[i].draws), over) << "frame " << i;

    // Every frame's updates read the input, and then the cloud cursor asks for the pointer.
    for (size_t i = 0; i < 23; ++i) {
        EXPECT_EQ(c.frames[i].updates, (Lines{"input keyboard", "input mouse", "cursor"})) << "frame " << i;
    }
}

// A puff launched in one frame is first tested against the turtles in the next, and the catch that it
// makes is heard, counted and shown: the count at once, the turtle in the info panel from the frame
// after the touch.
TEST_F(CompositionTest, ACatchIsHeardCountedAndShownInTheFramesAfterThePress) {
    StartOnly();
    srand(3);
    TurtleManager::GetInstance()->Spawn(TURTLE_FALLING, 320, -50, 0);
    gametest::FreeFallAim aim(33);
    for (int frame = 0; frame < 200 && CatchCount() == 0; ++frame) {
        D3DXVECTOR3 at;
        const bool target = aim.Next(&at);
        ClickStep(target, at);
        Frames(1, 33);
    }
    ASSERT_EQ(CatchCount(), 1);
    Frames(2, 33);
    Composition c = Seen();
    const int caught = c.FrameWith("play wow.wav");
    ASSERT_GT(caught, 0);
    int pressed = -1;
    for (int f = c.FrameWith("play cloud.wav"); f >= 0 && f < caught; f = c.FrameWith("play cloud.wav", f + 1)) {
        pressed = f;
    }
    ASSERT_GE(pressed, 0) << "no click before the catch";
    EXPECT_GT(caught, pressed) << "the puff is tested from the frame after its launch";

    auto counted = [&](int frame) {
        const Lines& t = c.frames[size_t(frame)].texts;
        return std::find(t.begin(), t.end(), "Catch Count   1  ") != t.end();
    };
    EXPECT_FALSE(counted(caught - 1));
    EXPECT_TRUE(counted(caught)) << "the sky draws the count after the turtles' updates";
    // The touch reaches the info panel with the next frame's events: from then on it draws the turtle
    // over its dial, and the turtle's two lines of name.
    const Lines play = {"sky", "wood", "turtles", "effects", "panel", "cloud cursor", "time line", "present"};
    EXPECT_EQ(LayersOf(c.frames[size_t(caught)].draws), play);
    const Lines shown = {"sky",   "wood",  "turtles",      "effects",   "panel",
                         "turtles", "panel", "cloud cursor", "time line", "present"};
    for (int frame : {caught + 1, caught + 2}) {
        EXPECT_EQ(LayersOf(c.frames[size_t(frame)].draws), shown) << frame;
        const Lines& t = c.frames[size_t(frame)].texts;
        ASSERT_EQ(t.size(), 4u) << "the count, both name lines, the time";
        EXPECT_EQ(t[0], "Catch Count   1  ");
        EXPECT_EQ(t[2], std::string(TurtleManager::GetInstance()->GetTurtle(0)->GetName()) + " 거북이");
        EXPECT_EQ(t[3].compare(0, 5, "Time:"), 0);
    }
}

TEST_F(CompositionTest, TheDrawCallsCarryTheGamesArguments) {
    StartOnly();
    Frames(2);
    PostScene(SCENE_GAMEOVER);
    Frames(1);
    EXPECT_TRUE(Logged("clear ff282828"));
    EXPECT_TRUE(Logged("text 0,0 color ff555555 Time:0.0    FPS:0.0"));
    EXPECT_TRUE(Logged("text 510,10 color ff000000 Catch Count   0  "));
    // The sky at the top left, whole; the game-over title and button around their centres.
    const std::string sky = TextureOf("RbackGround-sky.dds"), gameover = TextureOf("gameover.dds");
    EXPECT_TRUE(Logged("sprite " + sky + " src 0,0,640,480 at 0.0,0.0 scale 1.000 move 0.0,0.0 color ffffffff"));
    EXPECT_TRUE(Logged("sprite " + gameover + " src 0,0,480,94 at 80.0,113.0 scale 1.000 move 0.0,0.0 color ffffffff"));
    EXPECT_TRUE(Logged("sprite " + gameover + " src 0,94,92,137 at 274.0,249.0 scale 1.000 move 0.0,0.0 color ffffffff"));
}

// A walking turtle that the game spawns walks on its own updates; a click on its head touches it like
// any turtle, and the info panel then writes its name.
TEST_F(CompositionTest, AWalkingTurtleClickedOnItsHeadIsShownInThePanel) {
    Start();
    SpawnTurtleEvent* spawn = new SpawnTurtleEvent();
    spawn->SetKind(TURTLE_WALKING);
    spawn->SetPosition(D3DXVECTOR3(320, -50, 0));
    app_.PostEvent(spawn, 0);
    Frames(1);
    Turtle* walker = nullptr;
    for (int slot = 0; slot < TURTLE_SLOTS && walker == nullptr; ++slot) {
        Turtle* turtle = TurtleManager::GetInstance()->GetTurtle(slot);
        if (turtle != nullptr && turtle->kind == TURTLE_WALKING) walker = turtle;
    }
    ASSERT_NE(walker, nullptr);
    const std::string line = "text 525,428 color ff000000 " + std::string(walker->GetName()) + " 거북이";
    size_t mark = calls_.size();
    for (int frame = 0; frame < 300 && !walker->touched; ++frame) {
        D3DXVECTOR3 at = walker->GetPosition();
        ClickStep(at.x > 40 && at.x < 600, at);
        Frames(1);
    }
    EXPECT_TRUE(walker->touched);
    Frames(2);
    Lines texts = CallsSince(mark, "text 525,428");
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), line) != texts.end()) << "the walker's name in the panel";
}

}  // namespace
