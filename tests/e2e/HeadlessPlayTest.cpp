// Whole games headless, as a player plays them: the real game on the fake clock, the pointer and the
// left button as the system reports them, from the start to a crash, the game-over screen, a Korean
// name typed into the dialog, and the next game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "GameOverScene.h"
#include "PlayScene.h"
#include "RankingTable.h"
#include "Turtle.h"
#include "TurtleManager.h"
#include "TurtlePart.h"
#include "game/FreeFallAim.h"
#include "game/GameWorld.h"
#include "layer/Presenting.h"
#include "support/Desktop.h"
#include "support/Files.h"
#include "support/StartSeed.h"

namespace {

using Lines = std::vector<std::string>;

const DWORD kFrame = 33;  // milliseconds

class HeadlessPlay : public gametest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        layer::SetPacing(false);
    }
    void TearDown() override {
        layer::SetPacing(true);
        GameWorld::TearDown();
    }
    // A player who puts the cloud a little ahead of the lowest turtle in free fall and clicks (aim in
    // one frame, press in the next, let go in the one after), until the count reaches enough.
    void PlayFrame(int enough) {
        D3DXVECTOR3 aim;
        const bool target = aim_.Next(&aim) && CatchCount() < enough;
        ClickStep(target, aim);
        Frames(1, kFrame);
        NoteNames();
    }
    // The person names of the turtles that came since the last frame, by the slots they took.
    void NoteNames() {
        for (int slot = 0; slot < TURTLE_SLOTS; ++slot) {
            Turtle* turtle = TurtleManager::GetInstance()->GetTurtle(slot);
            if (turtle != nullptr && turtle != slots_[slot]) {
                names_[turtle->GetName()]++;
                turtles_++;
            }
            slots_[slot] = turtle;
        }
    }
    bool GameOver() { return GameOverScene::GetInstance() != nullptr; }
    // The draws of the last frame from the texture loaded from the file.
    int DrawsFrom(const std::string& file) {
        std::string texture;
        for (const std::string& line : calls_) {
            if (line.compare(0, 9 + file.size(), "texture " + file + " ") == 0) texture = line.substr(9 + file.size());
        }
        size_t frame = calls_.size();
        while (frame > 0 && calls_[frame - 1] != "clear ff282828") frame--;
        int draws = 0;
        for (const std::string& line : CallsSince(frame, "sprite ")) draws += !texture.empty() && line.find(texture) == 7;
        return draws;
    }

    gametest::FreeFallAim aim_{kFrame};
    Turtle* slots_[TURTLE_SLOTS] = {};
    std::map<std::string, int> names_;  // person name -> turtles
    int turtles_ = 0;
};

TEST_F(HeadlessPlay, FromTheStartToACrashTheNameEntryAndTheNextGame) {
    testsupport::SetStartSeed(7);  // this game is the same on every run
    Start();
    ASSERT_NE(dynamic_cast<PlayScene*>(app_.CurrentScene()), nullptr);
    ASSERT_TRUE(app_.IsPlaying());

    int frames = 0, mostCaught = 0;
    for (; frames < 6000 && !GameOver(); ++frames) {
        PlayFrame(2);
        if (!app_.IsPlaying()) continue;  // crashed: the game-over screen comes 2 s later
        mostCaught = CatchCount();
    }
    ASSERT_TRUE(GameOver()) << "no turtle crashed in " << frames << " frames";
    EXPECT_FALSE(app_.IsPlaying());
    const int caught = CatchCount();
    EXPECT_EQ(caught, mostCaught);
    EXPECT_GT(caught, 0) << "the player caught nothing";
    Hold(false);
    Frames(1, kFrame);
    EXPECT_EQ(DrawsFrom("gameover.dds"), 2) << "the title and the button";
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{});

    // The player goes to the button and presses it; the dialog takes a typed name and Enter.
    PointAt(320, 270);
    Frames(2, kFrame);
    testsupport::DialogAnswer answer(app_.GetHWND(), {testsupport::TypeText(u8"김철수"), testsupport::PressEnter()});
    Hold(true);
    Frames(2, kFrame);
    Hold(false);
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(CallsSince(0, "dialog"), Lines{"dialog 131"});
    // The layer hands the typed text to the game in code page 949, the file's and the game's own.
    EXPECT_EQ(testsupport::ReadWholeFile("rank_data.dat"), "김철수 0 " + std::to_string(caught));

    // The next game: the play scene, playing from a count of 0, the name read back from the file.
    Frames(1, kFrame);
    EXPECT_NE(dynamic_cast<PlayScene*>(app_.CurrentScene()), nullptr);
    EXPECT_FALSE(GameOver());
    EXPECT_TRUE(app_.IsPlaying());
    EXPECT_EQ(CatchCount(), 0);
    ASSERT_EQ(RankingTable::GetInstance()->GetCount(), 1);
    EXPECT_STREQ(RankingTable::GetInstance()->GetName(0), "김철수");

    // Its turtles take their person names from the built-in ones and the ranking's: one in 31 carries
    // the stored name. Frames of 0.1 s bring a turtle about every ninth frame.
    names_.clear();
    turtles_ = 0;
    for (frames = 0; frames < 1500 && (names_["김철수"] == 0 || names_.size() <= 3); ++frames) {
        Frames(1, 100);
        NoteNames();
    }
    EXPECT_GT(names_["김철수"], 0) << "none of " << turtles_ << " turtles of the next game carries the stored name";
    EXPECT_GT(names_.size(), 3u);
}

}  // namespace
