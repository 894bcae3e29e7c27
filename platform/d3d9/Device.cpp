// d3d9: the device (IDirect3DDevice9: clear, scene, present): a back buffer in memory drawn by the
// layer's compositor, shown on the window's SDL surface once a frame.
#include <SDL_syswm.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "d3d9/Objects.h"
#include "layer/FrameCapture.h"
#include "user32/DisplayMode.h"
#include "user32/LayerWindow.h"
#include "layer/CallLog.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace layer {
namespace {

Device* g_newest = nullptr;
const int64_t kDefaultRefreshHz = 60;

// Whether a window manager runs that can make the window cover the display. Without one (a bare X
// server) SDL would take the window for the display's size while it stays as it was made, and wait
// for an answer that never comes: the window then keeps its size.
bool CanCoverDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
        bool found = status == Success && type == XA_WINDOW && count == 1;
        if (data != nullptr) XFree(data);
        return found;
    }
#else
    (void)window;
#endif
    return true;
}

int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t RefreshPeriod(SDL_Window* window) {
    SDL_DisplayMode mode;
    int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    if (hz <= 0) hz = int(kDefaultRefreshHz);
    return 1000000000LL / hz;
}

}  // namespace

HRESULT Device::Create(HWND window, D3DPRESENT_PARAMETERS* params, Device** device) {
    *device = nullptr;
    SDL_Window* sdlWindow = SdlWindowOf(window);
    if (sdlWindow == nullptr) return D3DERR_INVALIDCALL;

    // A back buffer of size 0 is the client area's: the window's size before it covers the display.
    int clientWidth = 0, clientHeight = 0;
    SDL_GetWindowSize(sdlWindow, &clientWidth, &clientHeight);
    int width = params->BackBufferWidth != 0 ? int(params->BackBufferWidth) : clientWidth;
    int height = params->BackBufferHeight != 0 ? int(params->BackBufferHeight) : clientHeight;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return D3DERR_INVALIDCALL;

    // The window's surface in plain memory, never through a renderer of SDL's own (on a machine
    // without a graphics card that is a software OpenGL, slow to start and large); SDL_FRAMEBUFFER_ACCELERATION
    // in the environment still chooses otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Device* made = new (std::nothrow) Device();
    if (made == nullptr) return E_OUTOFMEMORY;
    made->window_ = sdlWindow;
    made->windowId_ = SDL_GetWindowID(sdlWindow);
    if (!made->compositor_.Allocate(width, height)) {
        made->Release();
        return E_OUTOFMEMORY;
    }
    if (SwitchedDisplayMode(nullptr, nullptr) && CanCoverDisplay(sdlWindow)) {
        SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // The window's surface is made and shown once now, black, not in the first frame's Present: on
    // SDL's OpenGL renderer that makes the renderer, its texture and its shaders.
    if (SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(sdlWindow);
    }

    params->BackBufferWidth = UINT(width);
    params->BackBufferHeight = UINT(height);
    if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (params->BackBufferCount == 0) params->BackBufferCount = 1;

    made->older_ = g_newest;
    g_newest = made;
    *device = made;
    return D3D_OK;
}

Device::~Device() {
    for (Device** link = &g_newest; *link != nullptr; link = &(*link)->older_) {
        if (*link == this) {
            *link = older_;
            break;
        }
    }
    // Nothing of SDL's is ours: the window's surface goes with the window.
}

Device* Device::Newest() {
    return g_newest;
}

Device* Device::OnWindow(SDL_Window* window) {
    for (Device* d = g_newest; d != nullptr; d = d->older_) {
        if (d->window_ == window && d->Alive()) return d;
    }
    return nullptr;
}

bool Device::Alive() const {
    return SDL_GetWindowFromID(windowId_) == window_;
}

Compositor* Device::BeginDrawing() {
    return Alive() ? &compositor_ : nullptr;
}

HRESULT WINAPI Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT WINAPI Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// No depth or stencil buffer exists: only the target is cleared. The back buffer has no alpha.
HRESULT WINAPI Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    layer::LogCall("clear %08x", unsigned(color));
    if ((flags & D3DCLEAR_TARGET) == 0) return D3D_OK;
    Compositor* compositor = BeginDrawing();
    if (compositor == nullptr) return D3DERR_INVALIDCALL;
    if (count == 0 || rects == nullptr) {
        compositor->Fill({0, 0, Width(), Height()}, color);
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i) compositor->Fill({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}, color);
    return D3D_OK;
}

// The whole back buffer goes to the whole window; the rectangles and the override are not used.
HRESULT WINAPI Device::Present(const RECT*, const RECT*, HWND, const void*) {
    layer::LogCall("present");
    if (!Alive()) return D3DERR_INVALIDCALL;
    compositor_.Flush();
    ShowOnWindow();
    if (Pacing()) {
        const int64_t due = pacer_.Due(NowNanoseconds(), RefreshPeriod(window_));
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
    }
    return D3D_OK;
}

// The frame, scaled to fit by whole frame pixels (nearest, sharp), on black; rows that repeat a frame
// row are copied from the window row above.
void Device::ShowOnWindow() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const int fw = Width(), fh = Height();
    const FitRect fit = FitFrame(fw, fh, surface->w, surface->h);
    const uint32_t* frame = compositor_.Pixels();
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00ff0000u &&
                        surface->format->Gmask == 0x0000ff00u && surface->format->Bmask == 0x000000ffu;
    if (!direct) {
        // Another pixel layout: SDL converts (and scales) it.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame), fw, fh, 32, fw * 4,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (source == nullptr) return;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect to = {fit.x, fit.y, fit.width, fit.height};
        SDL_BlitScaled(source, nullptr, surface, &to);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (int(columns_.size()) != fit.width) {
        columns_.resize(size_t(fit.width));
        for (int x = 0; x < fit.width; ++x) columns_[size_t(x)] = FrameIndexOf(x, fw, fit.width);
    }
    uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
    const size_t rowBytes = size_t(surface->w) * 4;
    int shownRow = -1;
    for (int y = 0; y < surface->h; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels + size_t(y) * surface->pitch);
        if (y < fit.y || y >= fit.y + fit.height) {
            std::memset(out, 0, rowBytes);
            continue;
        }
        const int frameRow = FrameIndexOf(y - fit.y, fh, fit.height);
        if (frameRow == shownRow) {
            std::memcpy(out, pixels + size_t(y - 1) * surface->pitch, rowBytes);
            continue;
        }
        shownRow = frameRow;
        const uint32_t* in = frame + size_t(frameRow) * fw;
        std::memset(out, 0, size_t(fit.x) * 4);
        if (fit.width == fw) {
            std::memcpy(out + fit.x, in, size_t(fw) * 4);
        } else {
            for (int x = 0; x < fit.width; ++x) out[fit.x + x] = in[columns_[size_t(x)]];
        }
        std::memset(out + fit.x + fit.width, 0, size_t(surface->w - fit.x - fit.width) * 4);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

bool Device::ReadBackBuffer(std::vector<uint32_t>* pixels) {
    if (!Alive()) return false;
    compositor_.Flush();
    const uint32_t* frame = compositor_.Pixels();
    pixels->assign(frame, frame + size_t(Width()) * Height());
    return true;
}

bool ReadPresentedFrame(FramePixels* frame) {
    Device* device = Device::Newest();
    if (device == nullptr || !device->ReadBackBuffer(&frame->argb)) return false;
    frame->width = device->Width();
    frame->height = device->Height();
    return true;
}

bool PresentedFrameSize(SDL_Window* window, int* width, int* height) {
    Device* device = Device::OnWindow(window);
    if (device == nullptr) return false;
    *width = device->Width();
    *height = device->Height();
    return true;
}

}  // namespace layer
