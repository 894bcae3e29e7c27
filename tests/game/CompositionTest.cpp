#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "layer/CallLog.h"
#include "support/GameData.h"
#include "support/TempDir.h"

namespace {

using gametest::FakeClockTest;
using gametest::TestApp;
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

// What the platform saw of the game: start-up calls, and each presented frame as the run of pictures
// and texts it drew, one entry for each run of draws from one texture.
struct Composition {
    explicit Composition(const Lines& log) {
        std::map<std::string, std::string> files;  // texture or sound pointer -> file name
        Lines* frame = nullptr;
        for (const std::string& line : log) {
            const std::string kind = Word(line, 0);
            if (kind == "texture" || kind == "sound") files[Word(line, 2)] = Word(line, 1);
            if (kind == "clear") {
                frames.emplace_back();
                frame = &frames.back();
            }
            std::string entry = line;
            if (kind == "texture" || kind == "sound") entry = kind + " " + Word(line, 1);
            if (kind == "sprite") entry = files[Word(line, 1)];
            if (kind == "text") entry = "text " + Leading(Word(line, 4));
            if (kind == "play" || kind == "stop") entry = kind + " " + files[Word(line, 1)];
            if (frame == nullptr) {
                startup.push_back(entry);
                continue;
            }
            if (kind == "sprite" || kind == "text" || kind == "present") {
                if (frame->empty() || frame->back() != entry) frame->push_back(entry);
            } else if (kind == "play" || kind == "stop" || kind == "dialog") {
                sounds.push_back(entry);
            }
            if (kind == "present") frame = nullptr;
        }
    }
    Lines Starting(const std::string& kind) const {
        Lines found;
        for (const std::string& line : startup) {
            if (Word(line, 0) == kind) found.push_back(line);
        }
        return found;
    }

    Lines startup;
    std::vector<Lines> frames;
    Lines sounds;  // played, stopped and dialogs run during the frames
};

class CompositionTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        testsupport::CopyGameData(dir.Path());
        layer::LogCallsInto(&log);
    }
    void TearDown() override {
        layer::LogCallsInto(nullptr);
        FakeClockTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Advance(16);
            app.Frame();
        }
    }

    testsupport::TempDir dir;
    Lines log;
    TestApp app;
};

TEST_F(CompositionTest, StartUpLoadsTheFilesAndStartsTheTuneOnce) {
    app.Init();
    Composition c(log);
    EXPECT_EQ(c.Starting("sound"), (Lines{"sound bgsound.mid", "sound cloud.wav", "sound wow.wav", "sound Dog.wav"}));
    EXPECT_EQ(c.Starting("play"), (Lines{"play bgsound.mid"}));
    app.Shutdown();
}

TEST_F(CompositionTest, EveryFrameDrawsBackToFrontAndPresents) {
    app.Init();
    srand(1);  // the first turtle asked for is a parachute turtle
    Frames(3);
    app.Shutdown();
    Composition c(log);
    ASSERT_EQ(c.frames.size(), 3u);
    // The cloud cursor last; the rain cloud that it asks for in the first frame is drawn from the
    // second on, among the effects. The turtles lie over the scenery and under the effects from the
    // frame after the first spawn request, the info panel over the scene.
    auto frame = [](bool turtle, bool rain) {
        Lines f = {"RbackGround-sky.dds", "text Catch", "wood2.dds", "wood_back.dds", "wood_overlap.dds",
                   "safeLine.dds"};
        if (turtle) f.push_back("tutle-data2.dds");
        if (rain) f.push_back("mouse_cloud.dds");
        f.insert(f.end(), {"round.dds", "cloud.dds", "text Time:", "present"});
        return f;
    };
    EXPECT_EQ(c.frames[0], frame(false, false));
    for (int i : {1, 2}) {
        EXPECT_TRUE(c.frames[i] == frame(true, true) || c.frames[i] == frame(false, true))
            << i << ": " << testing::PrintToString(c.frames[i]);
    }
    EXPECT_TRUE(c.sounds.empty());
    // The arguments of the first frame's calls: the clear colour, the sky at the top left, the time line.
    auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(has("clear ff282828"));
    EXPECT_TRUE(has("text 0,0 color ff555555 Time:0.0    FPS:0.0"));
    EXPECT_TRUE(has("text 510,10 color ff000000 Catch Count   0  "));
}

}  // namespace
