#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameCompare.h"
#include "GameFixture.h"
#include "Posed.h"
#include "Turtle.h"
#include "TurtleManagers.h"
#include "layer/FrameCapture.h"
#include "TurtlePart.h"
#include "support/DdsWriter.h"
#include "support/DrawingFixture.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "winmm/LayerTime.h"

namespace {

const uint32_t kClear = 0xff282828;

// The turtle manager and the panel over the real managers and a window, on a fake clock; the working
// folder holds the made pictures, pictures of the test's own or none.
class ManagedTurtleDrawing : public gametest::ClockedDrawing {
protected:
    void SetUp() override {
        ClockedDrawing::SetUp();
        app_.SetPlaying(true);
    }
    void TearDown() override {
        world.reset();
        ClockedDrawing::TearDown();
    }
    void UseMadePictures() { testsupport::CopyGameData(dir_.Path()); }
    void Start() {
        world.reset(new TurtleManagers());
        srand(31);
    }
    void Tick(DWORD ms) {
        gametest::g_now += ms;
        app_.Tick();
    }
    // Turtles of the given kinds in slots 0, 1, ..., each updated once so that its parts have
    // their pictures.
    void SpawnTurtles(std::vector<int> kinds) {
        for (int kind : kinds) world->turtles.Spawn(kind, 320, -50, 0);
        Tick(10);
        world->turtles.Update();
    }
    layer::FramePixels DrawPanel() {
        graphics_.BeginFrame();
        world->panel.Draw();
        graphics_.EndFrame();
        return Frame();
    }
    // The two lines as the panel writes them, in code page 949, over a frame of nothing else.
    layer::FramePixels DrawLines(const char* adjective, const char* name) {
        graphics_.BeginFrame();
        graphics_.DrawTextFormat(525, 415, 0xFF000000, "%s", adjective);
        graphics_.DrawTextFormat(525, 428, 0xFF000000, "%s 거북이", name);
        graphics_.EndFrame();
        return Frame();
    }
    layer::FramePixels DrawLinesOf(int slot) {
        Turtle* turtle = world->turtles.GetTurtle(slot);
        return DrawLines(turtle->GetAdjective(), turtle->GetName());
    }
    layer::FramePixels Blank() {
        graphics_.BeginFrame();
        graphics_.EndFrame();
        return Frame();
    }

    std::unique_ptr<TurtleManagers> world;
};

using frames::Same;

int Ink(const layer::FramePixels& frame, int left, int top, int right, int bottom, uint32_t background) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) n += frame.At(x, y) != background;
    }
    return n;
}

// Dark pixels of the text, whatever lies under it.
int Black(const layer::FramePixels& frame, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            uint32_t c = frame.At(x, y);
            n += ((c >> 16) & 0xff) < 0x30 && ((c >> 8) & 0xff) < 0x30 && (c & 0xff) < 0x30;
        }
    }
    return n;
}

// Without pictures the panel and the dial draw nothing; the touched turtle's lines are written at
// their places in black. The person name ends with the word for turtle, and the bytes of both lines
// are code page 949 that the font draws as Hangul: each syllable has its own glyph, not one box.
TEST_F(ManagedTurtleDrawing, TheTouchedTurtlesNamesAreWrittenInKoreanUnderThePanel) {
    Start();
    SpawnTurtles({TURTLE_PARACHUTE, TURTLE_PARACHUTE});
    EXPECT_TRUE(Same(DrawPanel(), Blank())) << "nothing to draw";
    world->Touch(1);
    app_.DispatchEvents();
    layer::FramePixels frame = DrawPanel();
    EXPECT_TRUE(layer::SavePng(frame, testsupport::FramePath("panel-lines.png").c_str()));
    EXPECT_TRUE(Same(frame, DrawLinesOf(1)));
    EXPECT_GT(Black(frame, 525, 415, 640, 428), 20) << "the adjective";
    EXPECT_GT(Black(frame, 525, 428, 640, 441), 20) << "the name";
    EXPECT_EQ(Ink(frame, 0, 0, 640, 415, kClear), 0);
    EXPECT_EQ(Ink(frame, 0, 0, 524, 480, kClear), 0);

    const char* syllables[] = {"거", "북", "이"};
    EXPECT_EQ(std::string(syllables[0]), "\xB0\xC5") << "the test's own texts are code page 949";
    graphics_.BeginFrame();
    for (int i = 0; i < 3; i++) graphics_.DrawTextFormat(40 * i, 100, 0xffffffff, "%s", syllables[i]);
    graphics_.EndFrame();
    layer::FramePixels glyphs = Frame();
    std::vector<std::vector<uint32_t>> cells;
    for (int i = 0; i < 3; i++) {
        std::vector<uint32_t> cell;
        for (int y = 100; y < 116; ++y) {
            for (int x = 40 * i; x < 40 * i + 20; ++x) cell.push_back(glyphs.At(x, y));
        }
        EXPECT_GT(Ink(glyphs, 40 * i, 100, 40 * i + 20, 116, kClear), 10) << i;
        for (const std::vector<uint32_t>& other : cells) EXPECT_NE(cell, other) << i;
        cells.push_back(cell);
    }
}

// Touches delivered in one frame come in slot order, so the highest slot is shown; a later touch
// takes over. Each kind is lent to the panel and gets its own position and part scale back.
TEST_F(ManagedTurtleDrawing, TheLastTouchDeliveredIsShownAndTheTurtleIsGivenBack) {
    Start();
    SpawnTurtles({TURTLE_PARACHUTE, TURTLE_WALKING, TURTLE_FALLING});
    ASSERT_FALSE(Same(DrawLinesOf(0), DrawLinesOf(2))) << "a seed whose turtles have other names";
    ASSERT_FALSE(Same(DrawLinesOf(1), DrawLinesOf(2)));
    world->Touch(0);
    world->Touch(2);
    app_.DispatchEvents();
    EXPECT_TRUE(Same(DrawPanel(), DrawLinesOf(2)));
    world->Touch(1);
    app_.DispatchEvents();
    EXPECT_TRUE(Same(DrawPanel(), DrawLinesOf(1)));

    const float scales[] = {0.3f, 0.8f, 0.3f};
    for (int slot = 0; slot < 3; slot++) {
        Turtle* turtle = world->turtles.GetTurtle(slot);
        D3DXVECTOR3 position = turtle->GetPosition();
        EXPECT_EQ(turtle->GetPartScale(), scales[slot]) << slot;
        world->Touch(slot);
        app_.DispatchEvents();
        DrawPanel();
        EXPECT_EQ(turtle->GetPosition(), position) << slot;
        EXPECT_EQ(turtle->GetPartScale(), scales[slot]) << slot;
    }
}

// The panel reads its slot anew in every draw: a turtle that is gone leaves it empty, and a turtle
// spawned later into that slot is shown although it was never touched.
TEST_F(ManagedTurtleDrawing, AShownTurtleThatIsRemovedLeavesThePanelEmpty) {
    Start();
    SpawnTurtles({TURTLE_PARACHUTE, TURTLE_PARACHUTE});
    world->Touch(1);
    app_.DispatchEvents();
    EXPECT_TRUE(Same(DrawPanel(), DrawLinesOf(1)));
    world->turtles.GetTurtle(1)->SetPosition(D3DXVECTOR3(800, 100, 0));
    world->turtles.Update();
    ASSERT_EQ(world->turtles.GetTurtle(1), nullptr);
    EXPECT_TRUE(Same(DrawPanel(), Blank()));
    world->turtles.Spawn(TURTLE_FALLING, 320, -50, 0);
    ASSERT_NE(world->turtles.GetTurtle(1), nullptr);
    EXPECT_TRUE(Same(DrawPanel(), DrawLinesOf(1)));

    world->turtles.ClearAll();
    EXPECT_TRUE(Same(DrawPanel(), Blank()));
    for (int slot : {-1, 500, 70000}) {
        world->Touch(slot);
        app_.DispatchEvents();
        EXPECT_TRUE(Same(DrawPanel(), Blank())) << slot;
    }
}

bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// With the made pictures: the panel and its dial alone until a touch, the dial turning at 100
// degrees a second, the turtle small over the dial with its names on the label. A new game's Init
// empties the panel and leaves the dial where it was; touches still reach it.
TEST_F(ManagedTurtleDrawing, PanelAndDialAloneUntilTouchedAndEmptyAgainAfterTheRestart) {
    UseMadePictures();
    Start();
    SpawnTurtles({TURTLE_PARACHUTE});
    layer::FramePixels still = DrawPanel();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (Inside(x, y, 510, 298, 631, 472)) continue;
            ASSERT_EQ(still.At(x, y), kClear) << x << ", " << y;
        }
    }
    EXPECT_GT(Ink(still, 512, 301, 628, 470, kClear), 117 * 170 / 2) << "the panel picture";
    EXPECT_EQ(Black(still, 525, 415, 610, 441), 0) << "no names yet";

    Tick(450);
    world->panel.Update();
    layer::FramePixels turned = DrawPanel();
    EXPECT_FALSE(Same(turned, still));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (!Inside(x, y, 570 - 84, 358 - 84, 570 + 84, 358 + 84)) {
                ASSERT_EQ(turned.At(x, y), still.At(x, y)) << "only the dial turns: " << x << ", " << y;
            }
        }
    }

    world->Touch(0);
    app_.DispatchEvents();
    layer::FramePixels shown = DrawPanel();
    EXPECT_TRUE(layer::SavePng(shown, testsupport::FramePath("panel-with-turtle.png").c_str()));
    EXPECT_GT(Black(shown, 525, 415, 610, 441), 40) << "the names";
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (shown.At(x, y) == turned.At(x, y)) continue;
            ASSERT_TRUE(Inside(x, y, 470, 250, 640, 445)) << "the turtle lies over the dial: " << x << ", " << y;
            changed += y < 410;
        }
    }
    EXPECT_GT(changed, 200) << "the turtle";

    world->panel.Init();
    EXPECT_TRUE(Same(DrawPanel(), turned));
    world->Touch(0);
    app_.DispatchEvents();
    EXPECT_TRUE(Same(DrawPanel(), shown));
}

// The dial turns about its centre at 100 degrees a second: after half a second it stands at 50
// degrees, a quarter of a second later at 75, as the panel's two pictures drawn at those angles show.
TEST_F(ManagedTurtleDrawing, TheDialTurnsAHundredDegreesASecond) {
    UseMadePictures();
    Start();
    Rect panel, dial;
    panel.Set(0, 0, 117, 170);
    dial.Set(117, 0, 117, 117);
    const struct {
        DWORD ms;
        float degrees;
    } steps[] = {{500, 50}, {250, 75}};
    for (const auto& step : steps) {
        Tick(step.ms);
        world->panel.Update();
        layer::FramePixels drawn = DrawPanel();
        graphics_.BeginFrame();
        Posed().Draw("round.dds", panel, D3DXVECTOR3(570, 385, 0), 1, 0);
        Posed().Draw("round.dds", dial, D3DXVECTOR3(570, 358, 0), 1, step.degrees);
        graphics_.EndFrame();
        EXPECT_TRUE(Same(drawn, Frame())) << step.degrees << " degrees";
    }
}

// From the last slot down: where two turtles overlap, the one in the lower slot lies on top. The
// turtle pictures here are plain white, and each turtle's parts are tinted in a colour of its own.
TEST_F(ManagedTurtleDrawing, TurtlesAreDrawnFromTheLastSlotDown) {
    std::vector<uint32_t> white(1024 * 1024, 0xffffffff);
    for (const char* name : {"tutle-data.dds", "tutle-data2.dds"}) {
        ASSERT_TRUE(ddswriter::WriteFile(dir_.File(name), ddswriter::Argb(1024, 1024, white)));
    }
    Start();
    SpawnTurtles({TURTLE_PARACHUTE, TURTLE_PARACHUTE, TURTLE_PARACHUTE});
    const uint32_t tints[] = {0xffff0000, 0xff0000ff, 0xff00ff00};
    for (int slot = 0; slot < 3; slot++) {
        Turtle* turtle = world->turtles.GetTurtle(slot);
        turtle->SetPosition(D3DXVECTOR3(300 + 25 * slot, 240, 0));
        turtle->Turtle::Update();
        for (TurtlePart* part : {turtle->head, turtle->body, turtle->limb1, turtle->limb2, turtle->pivotLimb1,
                                 turtle->pivotLimb2}) {
            part->SetColor(tints[slot]);
        }
    }
    graphics_.BeginFrame();
    world->turtles.Draw();
    graphics_.EndFrame();
    layer::FramePixels all = Frame();
    EXPECT_TRUE(layer::SavePng(all, testsupport::FramePath("turtles-in-slot-order.png").c_str()));
    // Each turtle alone: where it has ink, the frame of all shows it unless a lower slot covers it.
    std::vector<layer::FramePixels> alone;
    for (int slot = 0; slot < 3; slot++) {
        graphics_.BeginFrame();
        world->turtles.GetTurtle(slot)->Draw();
        graphics_.EndFrame();
        alone.push_back(Frame());
    }
    int seen[3] = {};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            int top = -1;
            for (int slot = 2; slot >= 0; slot--) {
                if (alone[slot].At(x, y) != kClear) top = slot;
            }
            if (top == -1) continue;
            ASSERT_EQ(all.At(x, y), tints[top]) << x << ", " << y;
            seen[top]++;
        }
    }
    for (int slot = 0; slot < 3; slot++) EXPECT_GT(seen[slot], 100) << slot;
}

}  // namespace
