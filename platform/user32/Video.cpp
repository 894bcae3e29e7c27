// user32: starting SDL's video once for the process, on a display that the player can see.
#include "user32/LayerWindow.h"
#include "user32/InputMethod.h"
#include "user32/LayerX11.h"

#include <sys/stat.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_failure;
bool g_tried = false;
bool g_up = false;

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Drivers that open no window anyone sees: only taken when SDL_VIDEODRIVER names them.
bool IsInvisible(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// The Wayland client library cannot find a server without its runtime folder (or an absolute
// WAYLAND_DISPLAY), and says so on standard error: such a try is not made.
bool CanReach(const char* driver) {
    if (std::strcmp(driver, "wayland") != 0) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return IsSet("XDG_RUNTIME_DIR") || (display != nullptr && display[0] == '/');
}

// Where libdbus looks for the session bus before it would start one.
bool SessionBusCanBeFound() {
    if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    struct stat socket = {};
    if (IsSet("XDG_RUNTIME_DIR") && stat((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), &socket) == 0 &&
        S_ISSOCK(socket.st_mode)) {
        return true;
    }
    return IsSet("DISPLAY") && layer::X11SessionBusRuns();
}

bool StartAskedDriver(const char* driver) {
    std::string why;
    if (!CanReach(driver)) {
        why = "XDG_RUNTIME_DIR is not set";
    } else if (layer::InitSdl(SDL_INIT_VIDEO) == 0) {
        return true;
    } else {
        why = SDL_GetError();
        if (std::strcmp(driver, "x11") == 0 && !IsSet("DISPLAY")) why += " (DISPLAY is not set)";
    }
    g_failure = std::string("the video driver \"") + driver + "\" cannot start: " + why;
    return false;
}

// SDL's own order, without the drivers that would run the program invisibly.
bool StartVisibleDriver() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || IsInvisible(driver) || !CanReach(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        bool up = layer::InitSdl(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (up) return true;
    }
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        g_failure = "no display can be opened: neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        g_failure = std::string("no display can be opened (DISPLAY=") + (IsSet("DISPLAY") ? std::getenv("DISPLAY") : "") +
                    ", WAYLAND_DISPLAY=" + (IsSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "") + ")";
    }
    return false;
}

// Keeps a loaded library loaded for the rest of the process, whoever closes it.
int KeepLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
    void* again = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (again != nullptr) dlclose(again);
    return 0;
}

}  // namespace

namespace layer {

int InitSdl(Uint32 flags) {
    static bool checked = false;
    if (!checked) {
        checked = true;
        // An address of no known kind: libdbus reaches no bus and starts none.
        if (!SessionBusCanBeFound()) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    const int result = (flags & SDL_INIT_VIDEO) != 0 ? InitSdlWithoutItsIme(flags) : SDL_InitSubSystem(flags);
    if (result == 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0) CountQuits();
    return result;
}

bool EnsureVideo() {
    if (!g_tried) {
        g_tried = true;
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && InitSdl(SDL_INIT_EVENTS) != 0) {
            g_failure = std::string("SDL's events cannot start: ") + SDL_GetError();
            return false;
        }
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        g_up = asked != nullptr && asked[0] != '\0' ? StartAskedDriver(asked) : StartVisibleDriver();
        if (g_up) StartX11Watch();
    }
    return g_up;
}

// The libraries that the video driver loaded (X's, OpenGL's) stay, as in a process whose video never
// ends: what they keep for the process stays theirs, and the leak checker can still name them.
void EndVideo() {
    EndIme();
    if (g_up) {
        dl_iterate_phdr(KeepLoaded, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    g_tried = false;
    g_up = false;
    g_failure.clear();
}

const char* VideoFailure() {
    return g_failure.c_str();
}

}  // namespace layer
