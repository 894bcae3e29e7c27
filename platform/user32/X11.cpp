// user32: what the windows need of the X server itself (errors about gone windows, their destruction,
// waiting for input), on Xlib beside SDL's x11 video driver.
#include "user32/LayerX11.h"

#include <SDL_syswm.h>

#include <fstream>
#include <mutex>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace layer {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

const int kRemembered = 256;

std::mutex g_lock;  // the handler runs on whichever thread meets the error
XID g_made[kRemembered] = {};
int g_madeCount = 0;
XID g_gone[kRemembered] = {};  // made windows that errors have shown gone
int g_goneCount = 0;
XErrorHandler g_previous = nullptr;

bool Holds(const XID* list, int count, XID window) {
    const int n = count < kRemembered ? count : kRemembered;
    for (int i = 0; i < n; ++i) {
        if (list[i] == window) return true;
    }
    return false;
}

bool NoteGone(XID window) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!Holds(g_made, g_madeCount, window)) return false;
    if (!Holds(g_gone, g_goneCount, window)) g_gone[g_goneCount++ % kRemembered] = window;
    return true;
}

// A request naming one of the layer's windows after the window has gone fails with BadWindow or
// BadDrawable; it had nothing left to act on. Xlib's own handler would end the program.
int OnXError(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && NoteGone(error->resourceid)) return 0;
    return g_previous != nullptr ? g_previous(display, error) : 0;
}

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

}  // namespace

void StartX11Watch() {
    static bool started = false;
    if (started || !OnX11()) return;
    started = true;
    g_previous = XSetErrorHandler(OnXError);
}

unsigned long NoteX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    g_made[g_madeCount % kRemembered] = info.info.x11.window;
    ++g_madeCount;
    return info.info.x11.window;
}

bool X11WindowGone(unsigned long window) {
    std::lock_guard<std::mutex> hold(g_lock);
    return window != 0 && Holds(g_gone, g_goneCount, window);
}

// Not SDL_WaitEventTimeout: while it waits, SDL sends its wake-up to the newest window over a second
// connection, which can reach the server after the layer has destroyed that window (a dialog).
bool WaitForX11Input(SDL_Window* window, int milliseconds) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    pollfd ready = {ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, milliseconds);
    return true;
}

// dbus-launch owns this selection on the display for as long as the bus that it started there runs.
bool X11SessionBusRuns() {
    std::string machine;
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream in(file);
        if (in >> machine) break;
    }
    const passwd* user = getpwuid(getuid());
    if (machine.empty() || user == nullptr) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const std::string name = std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine;
    const Atom selection = XInternAtom(display, name.c_str(), True);
    const bool runs = selection != None && XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return runs;
}

#else

bool X11SessionBusRuns() {
    return false;
}

void StartX11Watch() {}

unsigned long NoteX11Window(SDL_Window* window) {
    (void)window;
    return 0;
}

bool X11WindowGone(unsigned long window) {
    (void)window;
    return false;
}

bool WaitForX11Input(SDL_Window* window, int milliseconds) {
    (void)window;
    (void)milliseconds;
    return false;
}

#endif

}  // namespace layer
