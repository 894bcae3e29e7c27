#pragma once

// A window manager (openbox) on the test's DISPLAY, for tests that play with one as well as without.
// It is ready once it has announced itself on the root window (_NET_SUPPORTING_WM_CHECK), looked for
// up to 600 times a tenth of a second apart, and is stopped by its process id when the object goes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testsupport {

class WindowManager {
public:
    WindowManager() {
        pid_t pid = fork();
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid <= 0) return;
        for (int tries = 0; tries < 600 && !Announced(); ++tries) usleep(100000);
        if (!Announced()) {
            Stop(pid);
            return;
        }
        pid_ = pid;
    }
    ~WindowManager() {
        if (pid_ > 0) Stop(pid_);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return pid_ > 0; }

private:
    static void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    static bool Announced() {
        Display* x = XOpenDisplay(nullptr);
        if (x == nullptr) return false;
        bool found = false;
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                       &after, &data) == Success &&
                    type == XA_WINDOW && count == 1;
            if (data != nullptr) XFree(data);
        }
        XCloseDisplay(x);
        return found;
    }

    pid_t pid_ = -1;
};

}  // namespace testsupport
