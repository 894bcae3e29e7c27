// zorvane_first_frame PROGRAM [RUNS]: how long a program takes from its exec to its first frame on the
// screen, seen from outside: it is started RUNS times (5 unless given) in the current folder on the X
// server of DISPLAY, and each time the root window's row 240 is read until a pixel of the first 640
// is not black (the window at the top-left corner of a bare server with a black root, Xvfb -br); the
// program is then stopped with SIGTERM. One line:
//   bench first_frame LABEL exec_to_frame_ms=MEDIAN min_ms=MIN max_ms=MAX runs=N
// LABEL is ZV_BENCH_LABEL from the environment ("default" when unset).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Timing.h"

namespace {

using bench::Clock;
using bench::Ms;

const int kRow = 240, kColumns = 640;
const double kGiveUpMs = 20000;

bool AnyLit(Display* x) {
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, kRow, kColumns, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int i = 0; i < kColumns && !lit; ++i) lit = (XGetPixel(image, i, 0) & 0xffffffu) != 0;
    XDestroyImage(image);
    return lit;
}

// Milliseconds from the fork to the first lit pixel, or a negative number when none came.
double OneRun(Display* x, const char* program) {
    if (AnyLit(x)) {
        std::fprintf(stderr, "zorvane_first_frame: the screen is not black before the start\n");
        return -1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);  // what the program says is not the figure's
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    double seen = -1;
    while (Ms(Clock::now() - start) < kGiveUpMs) {
        if (AnyLit(x)) {
            seen = Ms(Clock::now() - start);
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;  // it ended without a frame
        usleep(500);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Until its window has gone from the screen.
    for (int i = 0; i < 2000 && AnyLit(x); ++i) usleep(1000);
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvane_first_frame PROGRAM [RUNS], on the X server of DISPLAY\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fprintf(stderr, "zorvane_first_frame: no X server\n");
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = OneRun(x, argv[1]);
        if (ms < 0) {
            std::fprintf(stderr, "zorvane_first_frame: no frame from %s\n", argv[1]);
            XCloseDisplay(x);
            return 1;
        }
        times.push_back(ms);
    }
    XCloseDisplay(x);
    const char* label = std::getenv("ZV_BENCH_LABEL");
    std::sort(times.begin(), times.end());
    std::printf("bench first_frame %s exec_to_frame_ms=%.0f min_ms=%.0f max_ms=%.0f runs=%d\n",
                label != nullptr ? label : "default", times[times.size() / 2], times.front(), times.back(), runs);
    return 0;
}
