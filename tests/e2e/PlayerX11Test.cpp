// The game in a real window on a private X server, with and without a window manager, played as a
// player would with xdotool: the cloud follows the pointer, a click launches a puff, a game ends, the
// cloud presses the game-over button, a Korean name typed into the dialog is stored, and the next game
// takes the mouse as the first did, twice over. Screenshots of the play screen, the game-over screen
// and the dialog go to the test's run folder for a person to look at. Places and boxes are the game's
// frame pixels; they are mapped to where the frame shows on the screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "layer/FrameCapture.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/XPointer.h"
#include "support/Xvfb.h"

namespace {

using testsupport::CommandOutput;

void Shell(const std::string& command) {
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}


// Asks again every 100 ms until the condition holds or the time is up; whether it held.
bool WaitUntil(int milliseconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        usleep(100000);
    }
}

struct Box {
    int left, top, right, bottom;
};

const Box kScreen = {0, 0, 640, 480};

// The game's window, once it is found; until then the frame is taken to show at the screen's top left.
Window g_game = 0;

// Where the frame shows on the screen: in the game's window, scaled to fit with its aspect kept and
// centred, each screen pixel showing the frame pixel its offset maps down to.
struct View {
    int left = 0, top = 0, width = 640, height = 480;

    // The first screen column (row) that shows frame column x (row y).
    int X(int x) const { return left + (x * width + 639) / 640; }
    int Y(int y) const { return top + (y * height + 479) / 480; }
};

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

View ViewOn(Display* x) {
    View view;
    XWindowAttributes attributes;
    Window child = 0;
    int left = 0, top = 0;
    // A game window that has gone is an error of the server's, not the end of the test.
    XErrorHandler was = XSetErrorHandler(IgnoreXError);
    const bool found = g_game != 0 && XGetWindowAttributes(x, g_game, &attributes) != 0 &&
                       XTranslateCoordinates(x, g_game, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    XSync(x, False);
    XSetErrorHandler(was);
    if (!found) return view;
    const int w = attributes.width, h = attributes.height;
    view.width = w * 480 <= h * 640 ? w : 640 * h / 480;
    view.height = w * 480 <= h * 640 ? 480 * w / 640 : h;
    view.left = left + (w - view.width) / 2;
    view.top = top + (h - view.height) / 2;
    return view;
}

View CurrentView() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return View();
    const View view = ViewOn(x);
    XCloseDisplay(x);
    return view;
}

// How many frame pixels cover that many screen pixels: for what the frame's scale does not scale, as
// the dialog.
int FramePixels(int screenPixels) {
    const View view = CurrentView();
    return int(int64_t(screenPixels) * 640 * 480 / (int64_t(view.width) * view.height));
}

// An xdotool mousemove to frame pixel (x, y), to go into a longer xdotool command.
std::string MoveTo(int x, int y) {
    const View view = CurrentView();
    return "mousemove " + std::to_string(view.X(x)) + " " + std::to_string(view.Y(y));
}

void Pointer(int x, int y) {
    Shell("xdotool " + MoveTo(x, y));
}

// Around a point of the window, 40 by 40 pixels.
Box Around(int x, int y) {
    return {x - 20, y - 20, x + 20, y + 20};
}

// The frame as the screen shows it.
struct Shot {
    layer::FramePixels frame;
    bool ok = false;

    int Count(const Box& b, const std::function<bool(int r, int g, int b)>& test) const {
        int n = 0;
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const uint32_t p = frame.At(x, y);
                n += test(int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff));
            }
        }
        return n;
    }
    // How many pixels of the box differ from the other shot's by more than a little (the channels'
    // differences added up).
    int Differing(const Shot& other, const Box& b, int by = 60) const {
        int n = 0;
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const uint32_t p = frame.At(x, y), q = other.frame.At(x, y);
                int d = 0;
                for (int shift = 0; shift <= 16; shift += 8) d += std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff));
                n += d > by;
            }
        }
        return n;
    }
    int White(const Box& b) const {
        return Count(b, [](int r, int g, int bl) { return r > 225 && g > 225 && bl > 225; });
    }
    int Green(const Box& b) const {
        return Count(b, [](int r, int g, int bl) { return g > r + 40 && g > bl + 40; });
    }
    int Drawn() const {
        return Count(kScreen, [](int r, int g, int b) { return r + g + b > 60; });
    }
};

// Only the box's pixels are read (the rest stays black): a small box is read in a moment even on a
// loaded machine, so that what is timed from shots is timed finely.
Shot TakeShot(const Box& only = kScreen) {
    Shot shot;
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return shot;
    const View view = ViewOn(x);
    const int left = view.X(only.left), top = view.Y(only.top);
    const int width = view.X(only.right - 1) + 1 - left, height = view.Y(only.bottom - 1) + 1 - top;
    XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, width, height, AllPlanes, ZPixmap);
    if (image != nullptr) {
        shot.frame.width = 640;
        shot.frame.height = 480;
        shot.frame.argb.resize(640 * 480);
        for (int y = only.top; y < only.bottom; ++y) {
            for (int col = only.left; col < only.right; ++col) {
                const unsigned long p = XGetPixel(image, view.X(col) - left, view.Y(y) - top);
                shot.frame.argb[size_t(y) * 640 + col] = 0xff000000u | uint32_t(p & 0xffffff);
            }
        }
        shot.ok = image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return shot;
}

// Keeps a shot as a PNG in the folder the test runs in and says where.
void Keep(const Shot& shot, const std::string& folder, const std::string& name, const char* what) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(layer::SavePng(shot.frame, path.c_str())) << path;
    std::printf("screenshot of %s: %s\n", what, path.c_str());
}

// The game-over screen's OK button is mostly green where the play screen shows the trunk of a tree.
const Box kButton = {274, 248, 366, 291};
bool ShowsGameOver(const Shot& shot) {
    return shot.ok && shot.Green(kButton) > 92 * 43 / 3;
}

// Gives each character a key of its own on the server's keyboard, as a Korean layout would, so that
// xdotool types it with that key: a key it binds for one character and unbinds at once can be read
// back by the game after its unbinding.
bool BindKeys(const std::vector<unsigned>& characters) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return false;
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(x, &low, &high);
    KeySym* map = XGetKeyboardMapping(x, KeyCode(low), high - low + 1, &perKey);
    size_t bound = 0;
    for (int code = high; code >= low && bound < characters.size() && map != nullptr; --code) {
        bool unused = true;
        for (int i = 0; i < perKey; ++i) unused = unused && map[(code - low) * perKey + i] == NoSymbol;
        if (!unused) continue;
        KeySym both[2] = {0x01000000ul | characters[bound], 0x01000000ul | characters[bound]};
        XChangeKeyboardMapping(x, code, 2, both, 1);
        ++bound;
    }
    if (map != nullptr) XFree(map);
    XSync(x, False);
    XCloseDisplay(x);
    return bound == characters.size();
}

// The cloud goes from a quiet place A to B, the left button pressed as it leaves A or not, and the
// game is stopped a set time after the move, by the same shell command, so that the time is kept
// however slowly the test itself runs: how many pixels of A then show anything else than before the
// cloud came (a drawn frame repeats the quiet place exactly); -1 when the stopped game showed no
// cloud at B yet.
int ChangedWhenStopped(pid_t game, bool press, double seconds) {
    const Box a = Around(150, 360), b = Around(400, 360);
    Pointer(400, 360);
    Shot before, shot;
    WaitUntil(20000, [&] {
        Shot last = before;
        usleep(150000);
        before = TakeShot();
        return last.ok && before.ok && before.Differing(last, a) < 20;
    });
    Pointer(150, 360);
    EXPECT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).Differing(before, a) > 100; })) << "no cloud at A";
    const Shot atA = shot;
    char stop[64];
    std::snprintf(stop, sizeof stop, " sleep %.2f; kill -STOP %d; }", seconds, int(game));
    Shell(std::string("{ xdotool ") + (press ? "mousedown 1 " : "") + MoveTo(400, 360) + stop);
    const Shot stopped = TakeShot();
    kill(game, SIGCONT);
    if (press) Shell("xdotool mouseup 1");
    if (stopped.Differing(atA, b) <= 100) return -1;
    return stopped.Differing(before, a, 12);
}

// The game's process, started in the working folder; killed by its id if the test ends before it.
class Game {
public:
    explicit Game(const std::string& program) : pid_(fork()) {
        if (pid_ == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t Pid() const { return pid_; }

    // Asks the game to end as a session's end would, and gives its wait status (-1 when it did not end
    // within a minute).
    int Terminate() {
        kill(pid_, SIGTERM);
        int status = -1;
        for (int waited = 0; waited < 1200; ++waited) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            usleep(50000);
        }
        return -1;
    }

private:
    pid_t pid_;
};

std::string CurrentFolder() {
    char* here = getcwd(nullptr, 0);
    std::string folder = here != nullptr ? here : ".";
    std::free(here);
    return folder;
}

// A press leaves a puff where it was made while the cloud moves on: it sends out little clouds there
// for half a second, after those that the cloud rains wherever it goes have faded. The game is stopped
// in between: A is to be quiet again without a press and still clouded with one. A game slower than
// the time allows for (the rain not gone yet, or no cloud at B) is looked at again later.
void ExpectAPuff(pid_t game, const char* when) {
    std::string seen;
    double seconds = 0.7;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int without = ChangedWhenStopped(game, false, seconds);
        const bool quiet = without >= 0 && without < 5;
        const int with = quiet ? ChangedWhenStopped(game, true, seconds) : -1;
        char line[64];
        std::snprintf(line, sizeof line, " %d/%d at %.1f s;", without, with, seconds);
        seen += line;
        if (quiet && with >= 20) return;
        if (!quiet || with < 0) seconds = std::min(seconds + 0.1, 1.0);
    }
    ADD_FAILURE() << when << ": no puff stayed where the button was pressed; pixels of the place changed"
                  << " without a press/with one, the game stopped after the move:" << seen;
}

// Left alone, a turtle crashes before long and the game-over screen shows; the cloud presses its
// button and the name dialog opens, with the standard arrow over it. The dialog's X window, or empty.
std::string OpenTheDialog(const std::string& shots, const char* screenshot, Shot* over) {
    Pointer(600, 60);
    Shot shot;
    if (!WaitUntil(180000, [&] { return ShowsGameOver(shot = TakeShot()); })) {
        ADD_FAILURE() << "no game-over screen; green in the button's box: " << shot.Green(kButton);
        return "";
    }
    *over = shot;
    if (screenshot != nullptr) Keep(shot, shots, screenshot, "the game-over screen");

    // The cloud on the button with the left button held: the name dialog.
    Shell("xdotool " + MoveTo(320, 270) + " mousedown 1");
    const std::string found =
        CommandOutput("timeout 60 xdotool search --sync --onlyvisible --name 'Ranking!' 2>/dev/null");
    Shell("xdotool mouseup 1");
    if (found.empty()) {
        ADD_FAILURE() << "no dialog";
        return "";
    }
    const std::string dialog = found.substr(0, found.find('\n'));
    EXPECT_EQ(CommandOutput("timeout 60 xdotool windowfocus --sync " + dialog + " 2>&1"), "");
    EXPECT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).Differing(*over, kScreen) > FramePixels(20000); }))
        << "the dialog was not drawn";
    Shell("xdotool mousemove --window " + dialog + " 12 12");
    EXPECT_TRUE(WaitUntil(60000, [] { return testsupport::VisiblePointerPixels() > 0; })) << "no pointer over the dialog";
    return dialog;
}

// Enter ends the dialog, and the next game starts: the game-over screen goes, and over the game the
// cloud is the only pointer again.
void EndTheDialog() {
    Shell("xdotool key Return");
    EXPECT_TRUE(WaitUntil(60000, [] {
        return CommandOutput("xdotool search --onlyvisible --name 'Ranking!' 2>/dev/null").empty();
    })) << "the dialog stayed";
    Pointer(600, 60);
    Shot shot;
    EXPECT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).ok && shot.Green(kButton) < 200; }))
        << "the game-over screen stayed";
    EXPECT_TRUE(WaitUntil(60000, [] { return testsupport::VisiblePointerPixels() == 0; }))
        << "a system pointer shows over the game";
}

// Three games with the dialog between them, on a screen of this size, with or without a window manager.
void PlayThreeGames(const char* screen, bool windowManager) {
    testsupport::Xvfb display(screen);
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    std::unique_ptr<testsupport::WindowManager> manager;
    if (windowManager) {
        manager = std::make_unique<testsupport::WindowManager>();
        ASSERT_TRUE(manager->Running()) << "openbox cannot start";
    }
    const std::string shots = CurrentFolder();
    const std::string prefix = windowManager ? "x11-wm-" : "x11-";
    testsupport::TempDir dir;
    testsupport::CopyGameData(dir.Path());
    Pointer(600, 60);
    const std::string program = testsupport::BinaryDir() + "/zorvane_d";
    Game game(program);
    const pid_t pid = game.Pid();
    ASSERT_GT(pid, 0);
    g_game = 0;
    const std::string found = CommandOutput("timeout 60 xdotool search --sync --name '^ZORVANE$' 2>/dev/null");
    ASSERT_NE(found, "") << "no game window";
    g_game = Window(std::stoul(found));
    Shot shot;
    ASSERT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).ok && shot.Drawn() > 640 * 480 / 2; }))
        << "the game drew no frame";

    // The cloud follows the pointer: it comes to the point, and leaves it for the next.
    const Shot start = shot;
    Pointer(100, 100);
    ASSERT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).Differing(start, Around(100, 100)) > 100; }))
        << "no cloud came to the pointer";
    const Shot left = shot;
    Keep(left, shots, prefix + "play.png", "the play screen");
    Pointer(540, 100);
    EXPECT_TRUE(WaitUntil(60000, [&] {
        shot = TakeShot();
        return shot.Differing(left, Around(540, 100)) > 100 && shot.Differing(left, Around(100, 100)) > 100;
    })) << "the cloud did not move on with the pointer";
    ExpectAPuff(pid, "the first game");

    // The first game over: the player types a Korean name (the keys of a Korean layout) and presses Enter.
    Shot over;
    const std::string dialog = OpenTheDialog(shots, (prefix + "gameover.png").c_str(), &over);
    ASSERT_NE(dialog, "");
    const Shot empty = TakeShot();
    ASSERT_TRUE(BindKeys({0xAC70, 0xBD81, 0xC774})) << "no free keys on the X server";
    Shell(std::string("xdotool type --delay 100 ") + u8"거북이");
    const int typed = FramePixels(100);
    EXPECT_TRUE(WaitUntil(60000, [&] { return (shot = TakeShot()).Differing(empty, kScreen) > typed; }))
        << "nothing typed showed in the dialog: " << shot.Differing(empty, kScreen) << " pixels changed";
    Keep(shot, shots, prefix + "dialog.png", "the dialog");
    EndTheDialog();
    const std::string expected = "거북이 0 ";  // code page 949: the name, then its two numbers
    std::string stored;
    EXPECT_TRUE(WaitUntil(60000, [&] {
        stored = testsupport::ReadWholeFile(dir.File("rank_data.dat"));
        return stored.compare(0, expected.size(), expected) == 0;
    })) << "rank_data.dat holds: " << stored;
    EXPECT_EQ(stored.find_first_not_of("0123456789", expected.size()), std::string::npos)
        << "a catch count follows the name: " << stored;

    // The second game takes the mouse as the first did; it ends as well, and so does its dialog
    // (nothing typed), and the third game takes the mouse too.
    ExpectAPuff(pid, "the second game");
    ASSERT_NE(OpenTheDialog(shots, nullptr, &over), "");
    EndTheDialog();
    ExpectAPuff(pid, "the third game");

    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game ended by itself";
    const int status = game.Terminate();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Without a window manager nothing gives the game the focus back after a dialog but the layer: the
// window at the screen's top left is the whole screen.
TEST(PlayerX11, WithoutAWindowManagerAPlayerPlaysThreeGamesWithTheDialogBetween) {
    PlayThreeGames("640x480x24", false);
}

// The window covers a larger screen, the frame scaled up to fit it.
TEST(PlayerX11, UnderAWindowManagerAPlayerPlaysThreeGamesWithTheDialogBetween) {
    PlayThreeGames("1024x768x24", true);
}

}  // namespace
