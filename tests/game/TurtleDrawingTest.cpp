#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <set>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "BackgroundHolder.h"
#include "DifficultyManager.h"
#include "FrameCompare.h"
#include "PaintedCells.h"
#include "Posed.h"
#include "FallingTurtle.h"
#include "Parachute.h"
#include "ParachuteTurtle.h"
#include "RankingTable.h"
#include "SoundManager.h"
#include "TurtlePart.h"
#include "TurtleWorld.h"
#include "WalkingTurtle.h"
#include "layer/FrameCapture.h"
#include "support/DrawingFixture.h"
#include "support/GameData.h"

namespace {

const uint32_t kClear = 0xff282828;

struct Box {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    int inked = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Where a drawn frame shows pixels that pass the test, within a window of it.
template <typename Test>
Box Where(const layer::FramePixels& frame, int left, int top, int right, int bottom, Test test) {
    Box box;
    for (int y = std::max(top, 0); y < std::min(bottom, frame.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, frame.width); ++x) {
            if (!test(frame.At(x, y))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            box.inked++;
        }
    }
    return box;
}

// Where a drawn frame differs from the clear colour within a window of it.
Box Inked(const layer::FramePixels& frame, int left, int top, int right, int bottom) {
    return Where(frame, left, top, right, bottom, [](uint32_t pixel) { return pixel != kClear; });
}

// Where the pixels of one colour lie in a frame.
Box Of(const layer::FramePixels& frame, uint32_t colour) {
    return Where(frame, 0, 0, frame.width, frame.height, [colour](uint32_t pixel) { return pixel == colour; });
}

// The game's own pictures in the working folder, and the managers a turtle calls, on a clock the
// test moves.
class TurtleDrawing : public testsupport::DrawingFixture {
protected:
    void SetUp() override {
        testsupport::CopyGameData(dir_.Path());
        turtletest::g_now = 1000;
        layer::SetTimeSource(turtletest::Now);
        DrawingFixture::SetUp();
        app_.FrameTimer::Init();
        app_.SetPlaying(true);
        holder_.Init();
        difficulty_.Init();
        difficulty_.Update();
        ranking_.Init();
    }
    void TearDown() override {
        ranking_.Release();
        holder_.Release();
        DrawingFixture::TearDown();
        layer::SetTimeSource(nullptr);
    }
    void Tick() {
        turtletest::g_now += 16;
        app_.Tick();
    }
    layer::FramePixels Draw(std::initializer_list<Turtle*> turtles) {
        graphics_.BeginFrame();
        for (Turtle* turtle : turtles) turtle->Draw();
        graphics_.EndFrame();
        return Frame();
    }

    // The made turtle parts with each cell of 81 by 128 painted its own colour.
    void PaintTurtleCells() {
        ASSERT_TRUE(painted::Paint(testsupport::BinaryDir() + "/data/tutle-data2.dds", dir_.File("tutle-data2.dds"),
                                   painted::Grid(10, 8, 81, 128)));
    }

    SoundManager sound_;  // not started: the turtles' sounds do nothing
    BackgroundHolder holder_;
    DifficultyManager difficulty_;
    RankingTable ranking_;
};

class Walker : public WalkingTurtle {
public:
    void MoveTo(float x, float y) { SetPosition(D3DXVECTOR3(x, y, 0)); }
};

// A seed whose next n failure draws of a 16 ms descent frame all hold the parachute.
unsigned HoldingSeed(int n) {
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        bool holds = true;
        for (int i = 0; i < n && holds; i++) holds = rand() % 312 != 0;
        if (holds) return seed;
    }
}

TEST_F(TurtleDrawing, EachKindIsDrawnAndMovesAtItsGameScale) {
    srand(4);
    turtletest::Made<ParachuteTurtle> descending;
    turtletest::Made<FallingTurtle> tumbling;
    turtletest::Made<FallingTurtle> caught;
    Walker* walking = new Walker();
    walking->Init();

    auto& p = descending.turtle;
    p.state = STATE_DESCEND;
    p.MoveTo(100, 200);
    p.target = D3DXVECTOR3(100, 440, 0);
    tumbling.turtle.MoveTo(260, 150);
    tumbling.turtle.target = D3DXVECTOR3(230, 440, 0);
    caught.turtle.MoveTo(420, 150);
    caught.turtle.target = D3DXVECTOR3(400, 440, 0);
    walking->MoveTo(520, 420);

    const int frames = 30;
    unsigned seed = HoldingSeed(frames * 2);
    srand(seed);
    Turtle* all[] = {&p, &tumbling.turtle, &caught.turtle, walking};
    layer::FramePixels first;
    for (int i = 0; i < frames; i++) {
        Tick();
        if (i == 5) caught.turtle.touched = true;  // caught after a few frames of its fall
        for (Turtle* turtle : all) turtle->Update();
        app_.DispatchEvents();
        if (i == 1) first = Draw({&p, &tumbling.turtle, &caught.turtle, walking});
    }
    ASSERT_EQ(p.state, STATE_DESCEND);
    ASSERT_EQ(caught.turtle.state, STATE_CAUGHT);
    layer::FramePixels frame = Draw({&p, &tumbling.turtle, &caught.turtle, walking});
    EXPECT_TRUE(layer::SavePng(frame, testsupport::FramePath("turtles-at-game-scales.png").c_str()));

    // Each turtle is drawn about its position, within its parts' cells at its scale (128 px tall
    // at scale 1, turned any way), and has moved since the first frame.
    struct Seen {
        const char* what;
        Turtle* turtle;
        int reach;
    } seen[] = {
        {"descending", &p, int(128 * 0.3f)},
        {"tumbling", &tumbling.turtle, int(128 * 0.3f)},
        {"caught", &caught.turtle, int(128 * 0.3f)},
        {"walking", walking, int(128 * 0.8f)},
    };
    for (const Seen& s : seen) {
        D3DXVECTOR3 at = s.turtle->GetPosition();
        Box now = Inked(frame, int(at.x) - s.reach, int(at.y) - s.reach / 2, int(at.x) + s.reach, int(at.y) + s.reach);
        EXPECT_GT(now.inked, s.reach * s.reach / 6) << s.what;
        EXPECT_NEAR((now.left + now.right) / 2.0, at.x, s.reach / 3.0) << s.what;
        EXPECT_NEAR((now.top + now.bottom) / 2.0, at.y, s.reach / 3.0) << s.what;
        Box then = Inked(first, int(at.x) - s.reach, int(at.y) - s.reach / 2, int(at.x) + s.reach, int(at.y) + s.reach);
        EXPECT_TRUE(then.left != now.left || then.top != now.top || then.inked != now.inked) << s.what << " moved";
    }
    // The open parachute hangs over the descending turtle's head: 256 px at 0.3.
    D3DXVECTOR3 canopy = p.parachute->GetPosition();
    EXPECT_LT(canopy.y, p.Y() - 20);
    Box chute = Inked(frame, int(canopy.x) - 40, int(canopy.y) - 40, int(canopy.x) + 40, int(canopy.y) - 5);
    EXPECT_GT(chute.inked, 300);
    EXPECT_LE(chute.Width(), 256 * 0.3 + 2);
    walking->Release();
    delete walking;
}

// The parts in the order the turtle draws them, back to front.
std::vector<TurtlePart*> DrawingOrder(Turtle* t) {
    return {t->body, t->pivotLimb1, t->head, t->pivotLimb2, t->limb1, t->limb2};
}

// An angle of a pose in degrees: fixed, plus perSwing times the limb swing of the frame.
struct Angle {
    float fixed;
    float perSwing;
};

// The pose a turtle facing one way takes in a state: the angle of each part, the pivot offsets of
// the two pivot limbs and, while the parachute is held, where it hangs from the head.
struct PoseCase {
    const char* name;
    int kind;
    int state;
    bool caught;      // touched in its free fall: the first frame of the float down
    int facing;       // 0 right, 1 left: the frame of every part and of the parachute
    Angle angles[6];  // body, pivotLimb1, head, pivotLimb2, limb1, limb2
    D3DXVECTOR3 offset1, offset2;
    bool held;
    float heldX;  // the parachute's centre from the head's x of the frame before, 26 px above it
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

const D3DXVECTOR3 kNone(0, 0, 0), kRight1(15, 25, 0), kRight2(-30, 25, 0), kLeft1(-10, 25, 0), kLeft2(30, 25, 0);
const Angle kSwing = {0, 1}, kAgainst = {0, -1};

const PoseCase kPoses[] = {
    {"DescendRight", TURTLE_PARACHUTE, STATE_DESCEND, false, 0,
     {{0, 0}, {-120, 0}, {0, 0}, {120, 0}, {7, 0}, {-7, 0}}, kRight1, kRight2, true, -3},
    {"DescendLeft", TURTLE_PARACHUTE, STATE_DESCEND, false, 1,
     {{0, 0}, {120, 0}, {0, 0}, {-120, 0}, {7, 0}, {-7, 0}}, kLeft1, kLeft2, true, 3},
    {"FallRight", TURTLE_PARACHUTE, STATE_FALL, false, 0,
     {{0, 0}, {-120, 0}, {0, 0}, {120, 0}, kSwing, kAgainst}, kRight1, kRight2, false, 0},
    {"FallLeft", TURTLE_PARACHUTE, STATE_FALL, false, 1,
     {{0, 0}, {120, 0}, {0, 0}, {-120, 0}, kSwing, kAgainst}, kLeft1, kLeft2, false, 0},
    {"TumbleRight", TURTLE_FALLING, STATE_TUMBLE, false, 0,
     {{180, 0}, {180, 0}, {180, 0}, {180, 0}, {180, 0}, {180, 0}}, kRight1, kRight2, false, 0},
    {"TumbleLeft", TURTLE_FALLING, STATE_TUMBLE, false, 1,
     {{180, 0}, {180, 0}, {180, 0}, {180, 0}, {180, 0}, {180, 0}}, kLeft1, kLeft2, false, 0},
    {"CaughtRight", TURTLE_FALLING, STATE_TUMBLE, true, 0,
     {{-80, 0}, {-80, 0}, {-80, 0}, {-100, 0}, {-80, 0}, {-100, 0}}, kNone, kNone, false, 0},
    {"CaughtLeft", TURTLE_FALLING, STATE_TUMBLE, true, 1,
     {{80, 0}, {80, 0}, {80, 0}, {100, 0}, {80, 0}, {100, 0}}, kNone, kNone, false, 0},
    {"WalkOffRight", TURTLE_PARACHUTE, STATE_WALK_OFF, false, 0,
     {{0, 0}, {-45, -1}, {0, 0}, kSwing, kSwing, kAgainst}, kNone, kNone, false, 0},
    {"WalkOffLeft", TURTLE_PARACHUTE, STATE_WALK_OFF, false, 1,
     {{0, 0}, {45, -1}, {0, 0}, kSwing, kSwing, kAgainst}, kNone, kNone, false, 0},
};

class TurtlePose : public TurtleDrawing, public ::testing::WithParamInterface<PoseCase> {
protected:
    // Two frames of free fall toward a target on the side the turtle is to face, then the frame of
    // the pose; what the turtle then draws, and the frame of its pose drawn from the numbers.
    template <typename Kind>
    void Pose(const PoseCase& c, layer::FramePixels* drawn, layer::FramePixels* posed) {
        turtletest::Made<Kind> made;
        auto& t = made.turtle;
        t.MoveTo(300, 200);
        t.target = D3DXVECTOR3(c.facing == 0 ? 340 : 260, 440, 0);
        t.state = c.kind == TURTLE_FALLING ? STATE_TUMBLE : STATE_FALL;
        for (int i = 0; i < 2; i++) {
            Tick();
            t.Update();
        }
        D3DXVECTOR3 head = t.head->GetPosition();
        t.swingAngle = 0;  // the swing of the next frame stays short of its limits
        t.swingDirection = 1;
        if (c.caught) t.touched = true;
        if (!c.caught) t.state = c.state;
        Tick();
        t.Update();
        app_.DispatchEvents();
        if (c.caught) {
            EXPECT_EQ(t.state, STATE_CAUGHT);
        }
        if (t.parachute != nullptr) t.parachute->SetColor(0xffffffff);  // its tint is not the pose's
        *drawn = Draw({&t});

        const float swing = t.swingAngle;
        const D3DXVECTOR3 at = t.GetPosition();
        std::vector<TurtlePart*> parts = DrawingOrder(&t);
        graphics_.BeginFrame();
        for (int i = 0; i < 6; i++) {
            Posed part;
            const D3DXVECTOR3* offset = parts[i] == t.pivotLimb1 ? &c.offset1 : parts[i] == t.pivotLimb2 ? &c.offset2 : nullptr;
            part.Draw("tutle-data2.dds", parts[i]->GetFrame(c.facing), at, 0.3f,
                      c.angles[i].fixed + c.angles[i].perSwing * swing, offset);
        }
        if (c.held) {
            Posed chute;
            chute.Draw("tutle-data.dds", t.parachute->GetFrame(c.facing), D3DXVECTOR3(head.x + c.heldX, head.y - 26, 0),
                       0.3f, 0);
        }
        graphics_.EndFrame();
        *posed = Frame();
    }
};

// Brought to its pose by its own updates, a turtle draws its six part pictures at its position
// with the angles and pivots of the pose, back to front from the body to the limbs, and the held
// parachute over them.
TEST_P(TurtlePose, EachFacingDrawsThePoseOfItsState) {
    const PoseCase& c = GetParam();
    srand(12);
    layer::FramePixels drawn, posed;
    if (c.kind == TURTLE_FALLING) {
        Pose<FallingTurtle>(c, &drawn, &posed);
    } else {
        Pose<ParachuteTurtle>(c, &drawn, &posed);
    }
    EXPECT_GT(Inked(drawn, 0, 0, 640, 480).inked, 400);
    EXPECT_TRUE(frames::Same(drawn, posed));
}

INSTANTIATE_TEST_SUITE_P(Poses, TurtlePose, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

// Colours that differ by no more than the rounding of a blend at a picture's edge.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) return false;
    }
    return true;
}

// The turtle parts' cells of "tutle-data2.dds", a grid of 10 by 8.
const int kColumns = 10;
uint32_t CellColour(const Rect& cell) {
    return painted::Colour(painted::GridIndex(kColumns, 81, 128, cell.left, cell.top));
}

// At the panel's part scale the six parts lie each where its picture puts it about the turtle's
// position, and the frame shows at every pixel the part drawn last of those that cover it: the
// body, the first pivot limb, the head, the second pivot limb, the two limbs. The pictures are the
// made ones with each cell painted a colour of its own.
TEST_F(TurtleDrawing, TheInfoPanelScaleShowsThePartsComposed) {
    PaintTurtleCells();
    srand(9);
    turtletest::Made<ParachuteTurtle> walkingOff;
    turtletest::Made<ParachuteTurtle> falling;
    Walker* walking = new Walker();
    walking->Init();
    walkingOff.turtle.state = STATE_WALK_OFF;
    walkingOff.turtle.MoveTo(100, 240);
    falling.turtle.state = STATE_FALL;
    falling.turtle.MoveTo(300, 240);
    falling.turtle.target = D3DXVECTOR3(300, 440, 0);
    walking->MoveTo(500, 240);
    Turtle* all[] = {&walkingOff.turtle, &falling.turtle, walking};
    for (int i = 0; i < 40; i++) {
        Tick();
        for (Turtle* turtle : all) turtle->Update();
    }
    app_.DispatchEvents();
    for (Turtle* turtle : all) {
        turtle->SetPartScale(0.7f);
        turtle->Turtle::Update();
    }
    layer::FramePixels frame = Draw({&walkingOff.turtle, &falling.turtle, walking});
    EXPECT_TRUE(layer::SavePng(frame, testsupport::FramePath("turtles-composed.png").c_str()));
    for (Turtle* turtle : all) {
        D3DXVECTOR3 at = turtle->GetPosition();
        std::vector<TurtlePart*> parts = DrawingOrder(turtle);
        layer::FramePixels composed = Draw({turtle});
        std::vector<layer::FramePixels> alone;
        std::vector<uint32_t> colours;
        for (TurtlePart* part : parts) {
            graphics_.BeginFrame();
            part->Draw();
            graphics_.EndFrame();
            alone.push_back(Frame());
            colours.push_back(CellColour(part->GetSource()));
        }
        int seen[6] = {}, headOverBody = 0, wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                int top = -1;
                for (int i = 0; i < 6; i++) {
                    if (alone[i].At(x, y) != kClear) top = i;
                }
                if (top == -1 || alone[top].At(x, y) != colours[top]) continue;
                wrong += !Near(composed.At(x, y), colours[top]);
                seen[top]++;
                headOverBody += top == 2 && alone[0].At(x, y) == colours[0];
            }
        }
        EXPECT_EQ(wrong, 0) << "turtle at " << at.x;
        EXPECT_GT(headOverBody, 10) << "turtle at " << at.x;
        seen[4] += seen[5];  // the two limbs wear one picture, the second mostly over the first
        for (int i = 0; i < 5; i++) EXPECT_GT(seen[i], 10) << "turtle at " << at.x << ", part " << i;
        for (int i = 0; i < 6; i++) {
            // Each part is its cell of 81 by 128 at 0.7 about the turtle's centre, turned, the pivot
            // limbs moved by their pivot offsets (at most 40 px) as well.
            const double reach = 0.7 * (76 + (i == 1 || i == 3 ? 40 : 0));
            Box box = Of(alone[i], colours[i]);
            EXPECT_GE(box.left, at.x - reach) << i;
            EXPECT_LE(box.right, at.x + reach) << i;
            EXPECT_GE(box.top, at.y - reach) << i;
            EXPECT_LE(box.bottom, at.y + reach) << i;
        }
    }
    walking->Release();
    delete walking;
}
// The cells seen in a frame of the painted turtle pictures: those with more than a few pixels.
std::set<std::pair<int, int>> CellsSeen(const layer::FramePixels& frame) {
    std::vector<int> counts(kColumns * 8, 0);
    for (uint32_t pixel : frame.argb) {
        int cell = painted::IndexOf(pixel);
        if (cell >= 0 && cell < kColumns * 8) counts[size_t(cell)]++;
    }
    std::set<std::pair<int, int>> seen;
    for (int cell = 0; cell < kColumns * 8; cell++) {
        if (counts[size_t(cell)] > 15) seen.insert({cell % kColumns * 81, cell / kColumns * 128});
    }
    return seen;
}

// What a parachute turtle wears by the first draw r of its Init, out of a hundred: the rare rows 0,
// 1 and 2, and the two variants of the others, facing left (frame 1 of each part).
struct WearCase {
    const char* name;
    int r;
    int variant;  // drawn next for r of 3 and above
    std::set<std::pair<int, int>> cells;  // body, second and first pivot limb, head, limbs
};

void PrintTo(const WearCase& c, std::ostream* os) {
    *os << c.name;
}

const WearCase kWears[] = {
    {"Row0", 0, 0, {{324, 768}, {162, 768}, {81, 768}, {0, 896}}},
    {"Row1", 1, 0, {{0, 512}, {405, 128}, {162, 512}, {81, 512}, {0, 640}}},
    {"Row2", 2, 0, {{0, 512}, {162, 512}, {324, 512}, {81, 512}, {0, 640}}},
    {"Variant1", 3, 1, {{0, 512}, {162, 512}, {81, 512}, {0, 640}}},
    {"Variant2", 3, 2, {{0, 768}, {162, 768}, {81, 768}, {0, 896}}},
};

class ParachuteTurtleWear : public TurtleDrawing, public ::testing::WithParamInterface<WearCase> {};

TEST_P(ParachuteTurtleWear, TheFirstDrawOfAHundredChoosesThePictures) {
    const WearCase& c = GetParam();
    PaintTurtleCells();
    unsigned seed = 1;
    for (;; seed++) {
        srand(seed);
        rand();  // the two name draws
        rand();
        int r = rand() % 100;
        if (c.r < 3 ? r == c.r : r >= 3 && rand() % 2 + 1 == c.variant) break;
    }
    srand(seed);
    turtletest::Made<ParachuteTurtle> made;
    auto& t = made.turtle;
    t.state = STATE_WALK_OFF;
    t.MoveTo(320, 240);
    for (int i = 0; i < 2; i++) {
        Tick();
        t.Update();
    }
    EXPECT_EQ(CellsSeen(Draw({&t})), c.cells) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Rows, ParachuteTurtleWear, ::testing::ValuesIn(kWears),
                         [](const ::testing::TestParamInfo<WearCase>& info) { return std::string(info.param.name); });

// A walking turtle's head shows its second step, when it barks, and its first step by turns: cells
// (567, 128) and (567, 0) while it walks right, (729, 128) and (729, 0) while it walks left.
TEST_F(TurtleDrawing, AWalkingTurtlesHeadTakesTheStepPicturesOfItsFacing) {
    PaintTurtleCells();
    const struct {
        bool fromTheLeft;
        std::pair<int, int> barking, between;
    } cases[] = {{true, {567, 128}, {567, 0}}, {false, {729, 128}, {729, 0}}};
    for (const auto& c : cases) {
        unsigned seed = 1;
        for (;; seed++) {
            srand(seed);
            for (int i = 0; i < 3; i++) rand();  // the names and the speed
            if ((rand() % 2 == 0) == c.fromTheLeft) break;
        }
        srand(seed);
        Walker* walker = new Walker();
        walker->Init();
        walker->MoveTo(320, 420);
        walker->speed = 60;  // a step every 10 or 11 frames
        std::vector<std::pair<int, int>> heads;
        for (int frame = 0; frame < 60; frame++) {
            Tick();
            walker->Update();
            std::set<std::pair<int, int>> seen = CellsSeen(Draw({walker}));
            for (std::pair<int, int> head : {c.barking, c.between}) {
                if (seen.count(head) && (heads.empty() || heads.back() != head)) heads.push_back(head);
            }
        }
        const std::vector<std::pair<int, int>> expected = {c.barking, c.between, c.barking, c.between, c.barking};
        EXPECT_EQ(heads, expected) << (c.fromTheLeft ? "walking right" : "walking left");
        walker->Release();
        delete walker;
    }
}

}  // namespace
