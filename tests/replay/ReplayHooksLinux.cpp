// The replay's hooks on our platform layer: the layer's clock source, SDL input events and the
// pointer position as the system would give them; time() and DialogBoxParamA wrapped at link time.
#include <SDL.h>
#include <unistd.h>
#include <windows.h>

#include <ctime>

#include "ReplayHooks.h"
#include "dinput8/KeyMap.h"
#include "layer/Presenting.h"
#include "user32/LayerWindow.h"
#include "winmm/LayerTime.h"

namespace {

unsigned g_seed = 0;
DWORD g_now = 0;
replay::Input g_last;
bool g_haveLast = false;
SDL_Scancode g_scancodeOfDik[256] = {};

DWORD Clock() {
    return g_now;
}

// The first window pixel that shows frame pixel (x, y) where Present fits the frame into the window.
void WindowPixelOf(SDL_Window* window, int x, int y, int* windowX, int* windowY) {
    *windowX = x;
    *windowY = y;
    int frameWidth = 0;
    int frameHeight = 0;
    if (!layer::PresentedFrameSize(window, &frameWidth, &frameHeight)) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const layer::FitRect fit = layer::FitFrame(frameWidth, frameHeight, width, height);
    if (fit.width <= 0 || fit.height <= 0) return;
    *windowX = fit.x + static_cast<int>((static_cast<long long>(x) * fit.width + frameWidth - 1) / frameWidth);
    *windowY = fit.y + static_cast<int>((static_cast<long long>(y) * fit.height + frameHeight - 1) / frameHeight);
}

// The window at the frame's own size, out of the desktop-covering mode: fitting the frame to a
// larger window costs most of a frame's time and changes nothing the game sees.
void ShowFrameUnscaled(SDL_Window* window) {
    int frameWidth = 0;
    int frameHeight = 0;
    if (!layer::PresentedFrameSize(window, &frameWidth, &frameHeight)) return;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, frameWidth, frameHeight);
}

void PushButton(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushKey(int dik, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = g_scancodeOfDik[dik];
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" time_t __wrap_time(time_t* out) {
    if (out != nullptr) *out = static_cast<time_t>(g_seed);
    return static_cast<time_t>(g_seed);
}

extern "C" INT_PTR WINAPI __real_DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);

extern "C" INT_PTR WINAPI __wrap_DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                                                 LPARAM param) {
    return replay::RunDialog(__real_DialogBoxParamA, instance, templateName, owner, proc, param);
}

namespace replay {

std::string InstallHooks(unsigned seed) {
    g_seed = seed;
    layer::SetTimeSource(Clock);
    layer::SetPacing(false);  // frames follow the replay's clock, not the display's
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const int dik = layer::DikFromScancode(static_cast<SDL_Scancode>(i));
        if (dik > 0 && dik < 256 && g_scancodeOfDik[dik] == SDL_SCANCODE_UNKNOWN) {
            g_scancodeOfDik[dik] = static_cast<SDL_Scancode>(i);
        }
    }
    return std::string();
}

void SetClock(DWORD now) {
    g_now = now;
}

// The pointer moves inside the window as the system would move it, to the window pixel that shows
// the scripted point of the frame; the button and the keys are
// events in SDL's queue, which the layer's DirectInput follows.
void SetInput(HWND window, const Input& input) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    if (sdl == nullptr) return;
    if (!g_haveLast) ShowFrameUnscaled(sdl);
    if (!g_haveLast || input.x != g_last.x || input.y != g_last.y) {
        int x = 0;
        int y = 0;
        WindowPixelOf(sdl, input.x, input.y, &x, &y);
        SDL_WarpMouseInWindow(sdl, x, y);
    }
    if (!g_haveLast || input.left != g_last.left) PushButton(input.left);
    for (int dik = 0; dik < 256; ++dik) {
        const bool down = (input.keys[dik] & 0x80) != 0;
        const bool was = g_haveLast && (g_last.keys[dik] & 0x80) != 0;
        if (down != was && g_scancodeOfDik[dik] != SDL_SCANCODE_UNKNOWN) PushKey(dik, down);
    }
    g_last = input;
    g_haveLast = true;
}

bool EnterFolder(const std::string& folder) {
    return chdir(folder.c_str()) == 0;
}

}  // namespace replay
