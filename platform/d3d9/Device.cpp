// d3d9: the device (IDirect3DDevice9: clear, scene, present), on an SDL2 renderer with a back-buffer
// texture of its own.
#include "d3d9/Objects.h"
#include "layer/FrameCapture.h"
#include "user32/DisplayMode.h"
#include "user32/LayerWindow.h"
#include "layer/CallLog.h"

namespace layer {
namespace {

Device* g_newest = nullptr;

// The accelerated renderer (OpenGL, also Mesa's llvmpipe), else the software one.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    return renderer;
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
    if (width <= 0 || height <= 0) return D3DERR_INVALIDCALL;

    Device* made = new Device();
    made->window_ = sdlWindow;
    made->windowId_ = SDL_GetWindowID(sdlWindow);
    made->width_ = width;
    made->height_ = height;
    made->renderer_ = SDL_GetRenderer(sdlWindow);  // a device made before on this window
    if (made->renderer_ == nullptr) {
        made->renderer_ = MakeRenderer(sdlWindow);
        made->ownsRenderer_ = true;
    }
    if (made->renderer_ != nullptr) {
        made->backBuffer_ = SDL_CreateTexture(made->renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (made->backBuffer_ == nullptr) {
        made->Release();
        return D3DERR_NOTAVAILABLE;
    }
    SDL_SetTextureBlendMode(made->backBuffer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(made->backBuffer_, SDL_ScaleModeNearest);  // sharp pixels at any scale
    SDL_RenderSetLogicalSize(made->renderer_, width, height);
    if (SwitchedDisplayMode(nullptr, nullptr)) SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);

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
    if (Alive()) {
        if (SDL_GetRenderTarget(renderer_) == backBuffer_) SDL_SetRenderTarget(renderer_, nullptr);
        if (backBuffer_ != nullptr) SDL_DestroyTexture(backBuffer_);
    }
    // A destroyed window has already taken its renderer's textures; the renderer itself is ours to free.
    if (ownsRenderer_ && renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

Device* Device::Newest() {
    return g_newest;
}

bool Device::Alive() const {
    return renderer_ != nullptr && SDL_GetWindowFromID(windowId_) == window_;
}

SDL_Renderer* Device::BeginDrawing() {
    if (!Alive()) return nullptr;
    if (SDL_GetRenderTarget(renderer_) != backBuffer_) SDL_SetRenderTarget(renderer_, backBuffer_);
    return renderer_;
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

// No depth or stencil buffer exists: only the target is cleared.
HRESULT WINAPI Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    layer::LogCall("clear %08x", unsigned(color));
    if ((flags & D3DCLEAR_TARGET) == 0) return D3D_OK;
    SDL_Renderer* renderer = BeginDrawing();
    if (renderer == nullptr) return D3DERR_INVALIDCALL;
    SDL_SetRenderDrawColor(renderer, Uint8(color >> 16), Uint8(color >> 8), Uint8(color), Uint8(color >> 24));
    if (count == 0 || rects == nullptr) {
        SDL_RenderClear(renderer);
        return D3D_OK;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (DWORD i = 0; i < count; ++i) {
        SDL_Rect rect = {rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1};
        if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer, &rect);
    }
    return D3D_OK;
}

// The whole back buffer goes to the whole window; the rectangles and the override are not used.
HRESULT WINAPI Device::Present(const RECT*, const RECT*, HWND, const void*) {
    layer::LogCall("present");
    if (!Alive()) return D3DERR_INVALIDCALL;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, backBuffer_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return D3D_OK;
}

bool Device::ReadBackBuffer(std::vector<uint32_t>* pixels) {
    SDL_Renderer* renderer = BeginDrawing();
    if (renderer == nullptr) return false;
    pixels->assign(size_t(width_) * height_, 0);
    int result = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), width_ * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    if (result != 0) return false;
    for (uint32_t& pixel : *pixels) pixel |= 0xff000000u;  // the display format has no alpha
    return true;
}

bool ReadPresentedFrame(FramePixels* frame) {
    Device* device = Device::Newest();
    if (device == nullptr || !device->ReadBackBuffer(&frame->argb)) return false;
    frame->width = device->Width();
    frame->height = device->Height();
    return true;
}

}  // namespace layer
