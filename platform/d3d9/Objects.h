// Layer-internal: the Direct3D 9 objects of d3d9, for d3dx9 (sprites, fonts, texture files) and tests.
#pragma once

#include <SDL.h>
#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "ole32/ComObject.h"

namespace layer {

// A device on one window: an SDL renderer whose target is a back buffer texture of its own, shown
// scaled to the window, aspect kept, by Present. Outside the drawing calls the renderer draws to the
// window, so SDL_RenderWindowToLogical on SDL_GetRenderer(window) maps window pixels to back-buffer
// pixels (its logical size is the back buffer's).
class Device final : public ComObject<IDirect3DDevice9> {
public:
    // The device on the window; fills the zero fields of params as Direct3D does.
    static HRESULT Create(HWND window, D3DPRESENT_PARAMETERS* params, Device** device);

    HRESULT WINAPI Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                           const void* dirtyRegion) override;
    HRESULT WINAPI BeginScene() override;
    HRESULT WINAPI EndScene() override;
    HRESULT WINAPI Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                         DWORD stencil) override;

    // The renderer drawing to the back buffer, for one drawing call; null once the window has gone.
    SDL_Renderer* BeginDrawing();
    // Whether the window, and so the renderer and every SDL texture made on it, still exists.
    bool Alive() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The back buffer as 0xffRRGGBB pixels, rows top down.
    bool ReadBackBuffer(std::vector<uint32_t>* pixels);

    // The newest device that still exists, or null.
    static Device* Newest();

private:
    Device() = default;
    ~Device() override;
    bool Offers(REFIID) const override { return false; }

    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Texture* backBuffer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool inScene_ = false;
    Device* older_ = nullptr;  // the list of live devices, newest first
};

// A texture of one level: 32-bit ARGB texels in memory, copied to an SDL texture on the device's
// renderer when it is first drawn after a change.
class Texture final : public ComObject<IDirect3DTexture9> {
public:
    // A texture of width x height transparent black texels; holds a reference on the device.
    static Texture* Create(Device* device, UINT width, UINT height);

    DWORD WINAPI GetLevelCount() override;
    HRESULT WINAPI GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT WINAPI LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT WINAPI UnlockRect(UINT level) override;

    Device* Owner() const { return device_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    uint32_t* Texels() { return texels_.data(); }
    // The SDL texture to draw with, up to date with the texels; null when it cannot be made.
    SDL_Texture* ForDrawing(SDL_Renderer* renderer);

private:
    Texture(Device* device, UINT width, UINT height);
    ~Texture() override;
    bool Offers(REFIID) const override { return false; }

    Device* device_;
    UINT width_;
    UINT height_;
    std::vector<uint32_t> texels_;
    SDL_Texture* sdl_ = nullptr;
    bool changed_ = true;
    bool locked_ = false;
};

}  // namespace layer
