#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "support/XPointer.h"
#include "support/Xvfb.h"

namespace {

using testsupport::CommandOutput;

// Starts a built program in the working folder with the environment of the test.
pid_t StartProgram(const std::string& name) {
    std::string path = testsupport::BinaryDir() + "/" + name;
    pid_t pid = fork();
    if (pid == 0) {
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The program's exit status, or -1 when it has not ended within the time given.
int WaitForExit(pid_t pid, int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

struct Variable {
    const char* name;
    const char* value;  // NULL: unset
};

// Runs a built program in the working folder with these changes to the test's environment until it
// ends (-1 after milliseconds, when it is killed); what it wrote to standard error goes to errors.
int RunProgram(const std::string& name, std::initializer_list<Variable> changes, int milliseconds,
               std::string* errors) {
    std::string errorFile = name + ".stderr";
    pid_t pid = fork();
    if (pid == 0) {
        for (const Variable& v : changes) {
            if (v.value != nullptr) {
                setenv(v.name, v.value, 1);
            } else {
                unsetenv(v.name);
            }
        }
        FILE* to = freopen(errorFile.c_str(), "w", stderr);
        (void)to;
        std::string path = testsupport::BinaryDir() + "/" + name;
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = WaitForExit(pid, milliseconds);
    *errors = testsupport::ReadWholeFile(errorFile);
    return status;
}

// The file a process runs, from /proc.
std::string ExecutableOf(const std::string& process) {
    char path[4096];
    const ssize_t length = readlink(("/proc/" + process + "/exe").c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// Whether the process has a handler of its own for the signal (from /proc: SigCgt). A child forked
// but not yet running its program holds this test's handlers (SDL's, once a test has started the
// game in this process), not its own.
bool Catches(pid_t pid, int signal) {
    if (ExecutableOf(std::to_string(pid)) == ExecutableOf("self")) return false;
    std::string status = CommandOutput("cat /proc/" + std::to_string(pid) + "/status 2>/dev/null");
    size_t at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    return (mask >> (signal - 1)) & 1u;
}

struct StopCase {
    const char* program;
    int signal;
};

// A quit request from the system arrives as WM_CLOSE: the program shuts down and returns 0.
TEST(ProgramLife, SignalsEndBothProgramsThroughTheirOwnShutdown) {
    const StopCase cases[] = {{"zorvane_d", SIGTERM}, {"zorvane_r", SIGINT}};
    for (const StopCase& c : cases) {
        testsupport::TempDir dir;
        pid_t pid = StartProgram(c.program);
        ASSERT_GT(pid, 0);
        // Until SDL has taken the signal over, it would end the program outright.
        for (int tries = 0; tries < 600 && !Catches(pid, c.signal); ++tries) usleep(50000);
        usleep(500000);
        ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << c.program << " ended by itself";
        if (!Catches(pid, c.signal)) {
            kill(pid, SIGKILL);  // the program is not left running
            waitpid(pid, nullptr, 0);
            FAIL() << c.program << " does not catch the signal";
        }
        kill(pid, c.signal);
        EXPECT_EQ(WaitForExit(pid, 60000), 0) << c.program;
    }
}

TEST(ProgramLife, WindowShowsOnARealDisplayUntilClosed) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    CommandOutput("xdotool mousemove 320 240");
    ASSERT_GT(testsupport::VisiblePointerPixels(), 0) << "the server's own pointer shows before the game starts";
    pid_t pid = StartProgram("zorvane_d");
    ASSERT_GT(pid, 0);
    std::string found;
    for (int tries = 0; tries < 600 && found.empty(); ++tries) {
        usleep(100000);
        found = CommandOutput("xdotool search --name '^ZORVANE$' 2>/dev/null");
    }
    EXPECT_FALSE(found.empty()) << "no window named ZORVANE";
    // The program may still be starting up (its window re-made for drawing): give it a while.
    int visible = -1;
    for (int tries = 0; tries < 300 && visible != 0; ++tries) {
        CommandOutput("xdotool mousemove " + std::to_string(330 + tries % 2) + " 250");
        usleep(100000);
        visible = testsupport::VisiblePointerPixels();
    }
    EXPECT_EQ(visible, 0) << "over the window the class cursor hides the pointer";
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 60000), 0);
    EXPECT_EQ(CommandOutput("xdotool search --name '^ZORVANE$' 2>/dev/null"), "");
}

// The window destroyed by another program (xdotool windowclose): the program ends as a close ends it.
TEST(ProgramLife, AWindowDestroyedFromOutsideEndsTheProgramThroughItsShutdown) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    pid_t pid = StartProgram("zorvane_d");
    ASSERT_GT(pid, 0);
    const std::string found = CommandOutput("timeout 60 xdotool search --sync --name '^ZORVANE$' 2>/dev/null");
    ASSERT_NE(found, "") << "no window named ZORVANE";
    usleep(1000000);  // a while of frames presented to it
    CommandOutput("xdotool windowclose " + found.substr(0, found.find('\n')));
    EXPECT_EQ(WaitForExit(pid, 60000), 0);
}

// The processes whose environment names this X display and whose program is one of these.
std::vector<pid_t> ProcessesOfDisplay(const std::string& display, std::initializer_list<const char*> programs) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        std::string name = testsupport::ReadWholeFile(base + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        bool wanted = false;
        for (const char* p : programs) wanted = wanted || name == p;
        if (!wanted) continue;
        std::ifstream in(base + "/environ", std::ios::binary);
        const std::string environment((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (environment.find(std::string("DISPLAY=") + display + '\0') != std::string::npos) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Started where no session bus can be found, the program starts none: no dbus-launch or
// dbus-daemon of its display is left once it has ended.
TEST(ProgramLife, LeavesNoSessionBusBehindWhereThereWasNone) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    const std::string program = testsupport::BinaryDir() + "/zorvane_d";
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);  // no bus socket in it
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    EXPECT_NE(CommandOutput("timeout 60 xdotool search --sync --name '^ZORVANE$' 2>/dev/null"), "");
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 60000), 0);
    const std::vector<pid_t> left = ProcessesOfDisplay(display.Display(), {"dbus-launch", "dbus-daemon"});
    EXPECT_TRUE(left.empty()) << left.size() << " D-Bus processes of the display were left";
    for (pid_t p : left) kill(p, SIGTERM);
}

// A started program that the test leaves early is killed by its id, not left running.
struct KilledUnlessEnded {
    pid_t pid;
    ~KilledUnlessEnded() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// The dark pixels of the X window as the server shows it; -1 when it cannot be read.
int DarkPixels(unsigned long window) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return -1;
    int dark = -1;
    XWindowAttributes shape;
    XImage* image = XGetWindowAttributes(x, window, &shape) != 0
                        ? XGetImage(x, window, 0, 0, shape.width, shape.height, AllPlanes, ZPixmap)
                        : nullptr;
    if (image != nullptr) {
        dark = 0;
        for (int row = 0; row < shape.height; ++row) {
            for (int col = 0; col < shape.width; ++col) {
                const unsigned long p = XGetPixel(image, col, row);
                dark += (p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff) < 3 * 0x80;
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return dark;
}

// Types the letter a count times into the X window all at once, each press sent to the window
// straight, far faster than the program takes them. Presses only, as a key held down gives them: at
// each release SDL looks through all the input still waiting, and would take the keys slowly itself.
bool TypeAtOnce(unsigned long window, int count) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return false;
    XKeyEvent key{};
    key.display = x;
    key.window = window;
    key.root = DefaultRootWindow(x);
    key.time = CurrentTime;
    key.same_screen = True;
    key.type = KeyPress;
    key.keycode = XKeysymToKeycode(x, XK_a);
    bool sent = key.keycode != 0;
    for (int i = 0; i < count && sent; ++i) {
        sent = XSendEvent(x, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key)) != 0;
    }
    XSync(x, False);
    XCloseDisplay(x);
    return sent;
}

// A signal while the name dialog is open ends the program through its shutdown, however much was
// typed into the name field and is still to be taken: twenty-five thousand keys typed in a moment,
// each two of SDL's events, of the 65,535 its queue holds. Nothing is stored, as the dialog was never
// confirmed.
TEST(ProgramLife, ASignalEndsTheProgramWhateverWasTypedIntoTheDialog) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    testsupport::TempDir dir;
    pid_t pid = StartProgram("zorvane_d");
    ASSERT_GT(pid, 0);
    KilledUnlessEnded program{pid};
    ASSERT_NE(CommandOutput("timeout 60 xdotool search --sync --name '^ZORVANE$' 2>/dev/null"), "");
    // Left alone, a turtle crashes before long; the cloud presses the game-over button, again and
    // again until the dialog shows.
    std::string found;
    for (int tries = 0; tries < 300 && found.empty(); ++tries) {
        CommandOutput("xdotool mousemove 320 270 mousedown 1 sleep 0.3 mouseup 1 2>/dev/null");
        found = CommandOutput("xdotool search --onlyvisible --name 'Ranking!' 2>/dev/null");
    }
    ASSERT_NE(found, "") << "no name dialog";
    const unsigned long dialog = std::stoul(found);
    ASSERT_EQ(CommandOutput("timeout 10 xdotool windowfocus --sync " + std::to_string(dialog) + " 2>&1"), "");
    // A few keys first, to see that what is typed reaches the field.
    const int empty = DarkPixels(dialog);
    ASSERT_TRUE(TypeAtOnce(dialog, 10));
    int shown = empty;
    for (int tries = 0; tries < 200 && shown < empty + 20; ++tries) {
        usleep(100000);
        shown = DarkPixels(dialog);
    }
    ASSERT_GE(shown, empty + 20) << "nothing typed showed in the name field";

    ASSERT_TRUE(TypeAtOnce(dialog, 25000));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 60000), 0) << "not ended within a minute of the signal";
    program.pid = 0;
    EXPECT_NE(access("rank_data.dat", F_OK), 0) << "a name was stored";
}

struct NoDisplayCase {
    std::initializer_list<Variable> environment;
    const char* says;
};

// Without a display the program never runs unseen: it says why in one line and fails at once.
TEST(ProgramLife, WithoutADisplayTheProgramSaysWhyAndFails) {
    const NoDisplayCase cases[] = {
        {{{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"XDG_RUNTIME_DIR", nullptr}},
         "zorvane_d: no display can be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {{{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", nullptr}},
         "zorvane_d: the video driver \"x11\" cannot start: x11 not available (DISPLAY is not set)\n"},
        {{{"SDL_VIDEODRIVER", "wayland"}, {"XDG_RUNTIME_DIR", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
         "zorvane_d: the video driver \"wayland\" cannot start: XDG_RUNTIME_DIR is not set\n"},
    };
    for (const NoDisplayCase& c : cases) {
        testsupport::TempDir dir;
        std::string errors;
        EXPECT_EQ(RunProgram("zorvane_d", c.environment, 60000, &errors), 1) << c.says;
        EXPECT_EQ(errors, c.says);
    }
}

// Without a sound device the game says so in one plain line, and the sound library's own complaints
// stay unsaid; the game plays on, silent. ALSA without a configuration has no device on any machine.
TEST(ProgramLife, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysSilent) {
    testsupport::TempDir dir;
    testsupport::CopyGameData(dir.Path());
    testsupport::WriteWholeFile(dir.File("empty.conf"), "");
    const std::string errorFile = dir.File("game.stderr");
    const std::string says = "zorvane_d: no sound device: the game plays silent\n";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", dir.File("empty.conf").c_str(), 1);
        FILE* to = freopen(errorFile.c_str(), "w", stderr);
        (void)to;
        std::string path = testsupport::BinaryDir() + "/zorvane_d";
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::string errors;
    for (int tries = 0; tries < 600 && errors.find(says) == std::string::npos; ++tries) {
        usleep(50000);
        errors = testsupport::ReadWholeFile(errorFile);
    }
    // The game goes on without sound until it is told to end.
    for (int tries = 0; tries < 600 && !Catches(pid, SIGTERM); ++tries) usleep(50000);
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << errors;
    EXPECT_EQ(testsupport::ReadWholeFile(errorFile), says);  // the leak checker may add its own at exit
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 60000), 0);
}

}  // namespace
