#pragma once

// A private X server (Xvfb) for a test that needs a real display: the server picks a free display
// number itself (-displayfd) and says it once it listens, so servers started side by side never
// race for a number. It is made the test's DISPLAY with SDL's x11 video driver (unless it is asked to
// serve only those who name it), and stopped when the object goes, after the layer has let go of it;
// the two variables get back what they held. It is ready once a client gets its screen, however long a
// loaded machine takes to start it (up to a minute).
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "layer/ProcessState.h"

namespace testsupport {

class Xvfb {
public:
    enum Use { kTestsDisplay, kNamedOnly };

    // The screen as Xvfb takes it: WIDTHxHEIGHTxDEPTH. Servers started together on threads are
    // kNamedOnly: the environment is the process's, one for all of them.
    explicit Xvfb(const std::string& screen = "1600x1200x24", Use use = kTestsDisplay)
        : screen_(screen), use_(use), display_was_(Saved("DISPLAY")), driver_was_(Saved("SDL_VIDEODRIVER")) {
        if (!Start() || use_ != kTestsDisplay) return;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~Xvfb() {
        if (use_ == kTestsDisplay) {
            Restore("DISPLAY", display_was_);
            Restore("SDL_VIDEODRIVER", driver_was_);
        }
        if (pid_ <= 0) return;
        // The layer's windows and its connection go while the server is there.
        if (use_ == kTestsDisplay) layer::ResetProcessState();
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Display() const { return display_; }  // ":N"

private:
    struct Variable {
        bool set;
        std::string value;
    };
    static Variable Saved(const char* name) {
        const char* value = std::getenv(name);
        return Variable{value != nullptr, value != nullptr ? value : ""};
    }
    static void Restore(const char* name, const Variable& was) {
        if (was.set) {
            setenv(name, was.value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    bool Start() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        pid_t pid = fork();
        if (pid == 0) {
            const int fd = dup(ends[1]);  // a copy without close-on-exec, for the server alone
            const std::string fdText = std::to_string(fd);
            execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen_.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number = pid > 0 ? ReadLine(ends[0]) : "";
        close(ends[0]);
        if (pid <= 0) return false;
        // It could not start, took more than a minute, or no client gets its screen.
        if (number.empty() || !Answers(":" + number)) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        pid_ = pid;
        display_ = ":" + number;
        return true;
    }

    // Whether a client gets the display's screen, asked up to 300 times, a tenth of a second apart.
    static bool Answers(const std::string& display) {
        const std::string ask = "DISPLAY=" + display + " xdotool getdisplaygeometry > /dev/null 2>&1";
        for (int tries = 0; tries < 300; ++tries) {
            if (std::system(ask.c_str()) == 0) return true;
            usleep(100000);
        }
        return false;
    }

    // The display number the server writes when it is ready; empty if it ends first.
    static std::string ReadLine(int fd) {
        std::string line;
        for (int waited = 0; waited < 60000;) {
            pollfd ready = {fd, POLLIN, 0};
            const int polled = poll(&ready, 1, 100);
            if (polled < 0 && errno != EINTR) return "";
            if (polled <= 0) {
                waited += 100;
                continue;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) return "";
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }

    std::string screen_;
    Use use_;
    Variable display_was_;
    Variable driver_was_;
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testsupport
