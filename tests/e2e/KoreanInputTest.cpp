// A Korean name typed through a real input method into the name dialog of the whole game, on a private X
// server with a private session bus: IBus with ibus-hangul, and fcitx5 with fcitx5-hangul, each in Hangul
// mode in a home folder of its own. 거북이 is typed on the two-set keyboard (r j q n r d l), so that its
// last syllable is still being composed when the player ends the dialog, with Enter, with a click on OK or
// with Enter after switching the input method off; the whole name is stored, and the next game starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

using testsupport::CommandOutput;

bool Succeeds(const std::string& command) {
    return std::system(("timeout 20 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Asks every 200 ms until the condition holds or the time is up.
bool PollFor(int seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        usleep(200000);
    }
    return true;
}

// A variable of the test's environment, set for the object's life.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        const char* was = std::getenv(name);
        set_ = was != nullptr;
        if (set_) was_ = was;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Variable() {
        if (set_) {
            setenv(name_.c_str(), was_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    std::string name_;
    bool set_ = false;
    std::string was_;
};

// Ends a process by its id: asked first, made to at last.
void EndProcess(pid_t pid, bool child) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (child ? waitpid(pid, nullptr, WNOHANG) == pid : kill(pid, 0) != 0) return;
        usleep(50000);
    }
    kill(pid, SIGKILL);
    if (child) waitpid(pid, nullptr, 0);
}

pid_t StartQuietly(const std::vector<std::string>& arguments) {
    pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

enum Server { IBUS, FCITX5 };

// A desktop session of the test's own: a home folder, a session bus started with dbus-launch and the input
// method's daemon, with Hangul as the input mode. Whatever it started is ended by its id when it goes.
class InputMethodSession {
public:
    InputMethodSession(Server server, const std::string& home)
        : home_("HOME", home.c_str()),
          config_("XDG_CONFIG_HOME", (home + "/.config").c_str()),
          data_("XDG_DATA_HOME", (home + "/.local/share").c_str()),
          cache_("XDG_CACHE_HOME", (home + "/.cache").c_str()),
          runtime_("XDG_RUNTIME_DIR", (home + "/run").c_str()),
          settings_("GSETTINGS_BACKEND", "keyfile"),
          noAccessibility_("NO_AT_BRIDGE", "1"),
          modifiers_("XMODIFIERS", server == IBUS ? "@im=ibus" : "@im=fcitx"),
          module_("SDL_IM_MODULE", nullptr),
          ibusAddress_("IBUS_ADDRESS", nullptr),
          bus_("DBUS_SESSION_BUS_ADDRESS", nullptr) {
        std::error_code ignored;
        std::filesystem::create_directories(home + "/run", ignored);
        chmod((home + "/run").c_str(), 0700);
        if (!StartBus()) return;
        if (server == IBUS) {
            StartIbus(home);
        } else {
            StartFcitx(home);
        }
    }
    ~InputMethodSession() {
        EndProcess(daemon_, true);
        EndProcess(busPid_, false);
    }
    InputMethodSession(const InputMethodSession&) = delete;
    InputMethodSession& operator=(const InputMethodSession&) = delete;

    // Why the input method is not there; empty when it is.
    const std::string& Failure() const { return failure_; }

private:
    bool StartBus() {
        std::istringstream said(CommandOutput("timeout 30 dbus-launch 2>/dev/null"));
        std::string line;
        std::string address;
        while (std::getline(said, line)) {
            const std::string key = line.substr(0, line.find('='));
            const std::string value = line.find('=') == std::string::npos ? "" : line.substr(line.find('=') + 1);
            if (key == "DBUS_SESSION_BUS_ADDRESS") address = value;
            if (key == "DBUS_SESSION_BUS_PID") busPid_ = std::atoi(value.c_str());
        }
        if (address.empty() || busPid_ <= 0) {
            failure_ = "dbus-launch gave no session bus";
            return false;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return true;
    }

    void StartIbus(const std::string& home) {
        const std::string folder = home + "/.config/glib-2.0/settings";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        testsupport::WriteWholeFile(folder + "/keyfile", "[org/freedesktop/ibus/engine/hangul]\ninitial-input-mode='hangul'\n");
        daemon_ = StartQuietly({"ibus-daemon", "--xim", "--panel=disable"});
        // The engine takes its time to come up on a loaded machine.
        const bool up = daemon_ > 0 && PollFor(90, [] {
            return Succeeds("ibus engine hangul") && CommandOutput("timeout 20 ibus engine 2>/dev/null") == "hangul\n";
        });
        if (!up) failure_ = "ibus-daemon with the hangul engine cannot start";
    }

    void StartFcitx(const std::string& home) {
        const std::string folder = home + "/.config/fcitx5";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        testsupport::WriteWholeFile(folder + "/profile",
                                    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n\n"
                                    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                    "[Groups/0/Items/1]\nName=hangul\nLayout=\n\n[GroupOrder]\n0=Default\n");
        daemon_ = StartQuietly({"fcitx5", "--disable=classicui,kimpanel,notificationitem,notifications,clipboard,"
                                          "spell,emoji,wayland,waylandim"});
        // Asked without starting it: the bus would start a second fcitx5 of its own.
        const bool up = daemon_ > 0 && PollFor(90, [] {
            return CommandOutput("timeout 20 dbus-send --session --print-reply --dest=org.freedesktop.DBus / "
                                 "org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null")
                       .find("boolean true") != std::string::npos;
        });
        if (!up) failure_ = "fcitx5 cannot start";
    }

    Variable home_, config_, data_, cache_, runtime_, settings_, noAccessibility_, modifiers_, module_, ibusAddress_,
        bus_;
    pid_t busPid_ = -1;
    pid_t daemon_ = -1;
    std::string failure_;
};

// The game's window at the screen's top-left corner: how green the game-over screen's OK button is.
int GreenOfTheGameOverButton() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return 0;
    const int left = 274, top = 248, width = 92, height = 43;
    XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, width, height, AllPlanes, ZPixmap);
    int green = 0;
    for (int row = 0; image != nullptr && row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            const int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
            green += g > r + 40 && g > b + 40;
        }
    }
    if (image != nullptr) XDestroyImage(image);
    XCloseDisplay(x);
    return green;
}

bool ShowsGameOver() {
    return GreenOfTheGameOverButton() > 92 * 43 / 3;
}

std::string VisibleDialog() {
    const std::string found = CommandOutput("timeout 20 xdotool search --onlyvisible --name 'Ranking!' 2>/dev/null");
    return found.substr(0, found.find('\n'));
}

// The game, ended by its id however the test ends.
class Game {
public:
    Game() {
        const std::string program = testsupport::BinaryDir() + "/zorvane_d";
        pid_ = fork();
        if (pid_ == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0) EndProcess(pid_, true);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Asked to end: whether it ended by itself with status 0.
    bool EndsWell() {
        kill(pid_, SIGTERM);
        int status = -1;
        bool ended = false;
        for (int waited = 0; waited < 400 && !ended; ++waited) {
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) usleep(50000);
        }
        if (ended) pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
};

enum Ending { ENTER, CLICK_ON_OK, INPUT_METHOD_OFF_THEN_ENTER };

// The two-set keys of 거북이: the last syllable is still being composed at the end.
const char kTyped[] = "r j q n r d l";
// The same name with a blank typed after 북 and taken back, and the last vowel taken back and typed again:
// Space and Backspace outside a composition reach the field, Backspace inside one is the input method's.
const char kTypedWithCorrections[] = "r j q n r space BackSpace d l BackSpace l";

struct Case {
    Server server;
    const char* keys;
    Ending ending;
    const char* name;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Switches the input method of the focused field to plain Latin letters.
bool SwitchInputMethodOff(Server server) {
    return Succeeds(server == IBUS ? "ibus engine xkb:us::eng" : "fcitx5-remote -c");
}

class KoreanInput : public testing::TestWithParam<Case> {};

TEST_P(KoreanInput, ANameStillBeingComposedIsStoredWholeAndTheNextGameStarts) {
    const Case c = GetParam();
    testsupport::Xvfb display("1600x1200x24");
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    testsupport::CopyGameData(dir.Path());
    InputMethodSession session(c.server, dir.Path() + "/home");
    if (!session.Failure().empty()) GTEST_SKIP() << session.Failure();

    Succeeds("xdotool mousemove 600 60");
    Game game;
    ASSERT_TRUE(game.Running());
    // Left alone, a turtle crashes before long; the cloud presses the game-over screen's button.
    ASSERT_TRUE(PollFor(240, ShowsGameOver)) << "no game-over screen";
    Succeeds("xdotool mousemove 320 270 mousedown 1");
    const std::string found = CommandOutput("timeout 60 xdotool search --sync --onlyvisible --name 'Ranking!' 2>/dev/null");
    Succeeds("xdotool mouseup 1");
    const std::string dialog = found.substr(0, found.find('\n'));
    ASSERT_NE(dialog, "") << "no dialog";
    EXPECT_TRUE(Succeeds("xdotool windowfocus --sync " + dialog));

    // fcitx5 starts each new field in its first input method; the player switches to Hangul.
    if (c.server == FCITX5) {
        EXPECT_TRUE(PollFor(60, [] {
            Succeeds("fcitx5-remote -o");
            return CommandOutput("timeout 20 fcitx5-remote 2>/dev/null") == "2\n";
        })) << "fcitx5 did not switch the field to Hangul";
    }
    EXPECT_TRUE(Succeeds(std::string("xdotool key --delay 150 ") + c.keys));
    usleep(500000);
    EXPECT_NE(VisibleDialog(), "") << "the dialog ended while the name was typed";
    if (c.ending == CLICK_ON_OK) {
        // OK's middle, in the dialog's units: (130 + 50 / 2, 52 + 14 / 2) of 194 by 78.
        std::istringstream shape(CommandOutput("xdotool getwindowgeometry --shell " + dialog));
        int width = 0, height = 0;
        for (std::string line; std::getline(shape, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        }
        ASSERT_GT(width, 0);
        EXPECT_TRUE(Succeeds("xdotool mousemove --window " + dialog + " " + std::to_string(width * 155 / 194) + " " +
                             std::to_string(height * 59 / 78) + " click 1"));
    } else {
        if (c.ending == INPUT_METHOD_OFF_THEN_ENTER) {
            EXPECT_TRUE(SwitchInputMethodOff(c.server));
            usleep(500000);
        }
        EXPECT_TRUE(Succeeds("xdotool key Return"));
    }
    EXPECT_TRUE(PollFor(60, [] { return VisibleDialog().empty(); })) << "the dialog stayed";

    // 거북이 in code page 949, then the two numbers.
    const std::string expected = "\xB0\xC5\xBA\xCF\xC0\xCC 0 ";
    std::string stored;
    EXPECT_TRUE(PollFor(60, [&] {
        stored = testsupport::ReadWholeFile(dir.File("rank_data.dat"));
        return stored.compare(0, expected.size(), expected) == 0;
    })) << "rank_data.dat holds: " << stored;
    EXPECT_EQ(stored.find_first_not_of("0123456789", expected.size()), std::string::npos) << stored;

    Succeeds("xdotool mousemove 600 60");
    EXPECT_TRUE(PollFor(60, [] { return GreenOfTheGameOverButton() < 200; })) << "the next game did not start";
    EXPECT_TRUE(game.Running()) << "the game ended by itself";
    EXPECT_TRUE(game.EndsWell());
}

INSTANTIATE_TEST_SUITE_P(InputMethods, KoreanInput,
                         testing::Values(Case{IBUS, kTyped, ENTER, "IbusEnter"},
                                         Case{IBUS, kTyped, CLICK_ON_OK, "IbusClickOnOk"},
                                         Case{IBUS, kTyped, INPUT_METHOD_OFF_THEN_ENTER, "IbusOffThenEnter"},
                                         Case{IBUS, kTypedWithCorrections, ENTER, "IbusCorrectionsThenEnter"},
                                         Case{FCITX5, kTyped, ENTER, "Fcitx5Enter"},
                                         Case{FCITX5, kTyped, CLICK_ON_OK, "Fcitx5ClickOnOk"},
                                         Case{FCITX5, kTyped, INPUT_METHOD_OFF_THEN_ENTER, "Fcitx5OffThenEnter"},
                                         Case{FCITX5, kTypedWithCorrections, ENTER, "Fcitx5CorrectionsThenEnter"}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
