// Layer-internal: the Direct3D 9 objects of d3d9, for d3dx9 (sprites, fonts, texture files) and tests.
#pragma once

#include <SDL.h>
#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d9/Compositor.h"
#include "layer/Presenting.h"
#include "ole32/ComObject.h"

namespace layer {

// A device on one window. Its back buffer is a frame in memory that the compositor draws; Present
// shows it on the window's SDL surface, scaled to fit with its aspect kept (layer::FitFrame), paced
// at the display's refresh.
class Device final : public ComObject<IDirect3DDevice9> {
public:
    // Textures are at most this many texels a side, as on common Direct3D 9 hardware.
    static const UINT kMaxTextureSide = 4096;

    // The device on the window; fills the zero fields of params as Direct3D does.
    static HRESULT Create(HWND window, D3DPRESENT_PARAMETERS* params, Device** device);

    HRESULT WINAPI Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                           const void* dirtyRegion) override;
    HRESULT WINAPI BeginScene() override;
    HRESULT WINAPI EndScene() override;
    HRESULT WINAPI Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                         DWORD stencil) override;

    // The compositor that draws the back buffer, for one drawing call; null once the window has gone.
    Compositor* BeginDrawing();
    // Runs the draws recorded so far: before a texture or glyph that they read changes or goes.
    void Flush() { compositor_.Flush(); }
    uint64_t Flushes() const { return compositor_.Flushes(); }
    // Whether the window still exists.
    bool Alive() const;
    int Width() const { return compositor_.Width(); }
    int Height() const { return compositor_.Height(); }
    // The back buffer as 0xffRRGGBB pixels, rows top down.
    bool ReadBackBuffer(std::vector<uint32_t>* pixels);

    // The newest device that still exists, or null.
    static Device* Newest();
    // The newest device presenting to this window, or null.
    static Device* OnWindow(SDL_Window* window);

private:
    Device() = default;
    ~Device() override;
    bool Offers(REFIID) const override { return false; }
    void ShowOnWindow();

    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    Compositor compositor_;
    Pacer pacer_;
    bool inScene_ = false;
    std::vector<int> columns_;  // the frame column that each window column of the picture shows
    Device* older_ = nullptr;   // the list of live devices, newest first
};

// The texels of a texture: its whole mip chain, or the levels asked for, in one store; 32-bit texels
// that the layer keeps premultiplied for drawing. A loader fills a new chain on any thread
// (SetPictureSize, its picture into LoadingTexels, then MakeLevels) and hands it to one texture.
class TexelChain {
public:
    // width x height texels with levels levels (0: down to 1 x 1), all transparent black. Null when a
    // side is 0 or above the device's maximum, or when its memory cannot be had.
    static std::unique_ptr<TexelChain> Make(UINT width, UINT height, UINT levels);
    TexelChain(const TexelChain&) = delete;
    TexelChain& operator=(const TexelChain&) = delete;

    UINT Width() const { return UINT(levels_[0].width); }
    UINT Height() const { return UINT(levels_[0].height); }
    // Level 0's texels beyond its top-left width x height are transparent black, as every texel of
    // a new chain is: what MakeLevels need not look at.
    void SetPictureSize(UINT width, UINT height);
    // Level 0's texels, straight ARGB, for a loader to fill before it calls MakeLevels.
    uint32_t* LoadingTexels() { return store_.Texels(); }
    // Premultiplies level 0, measures its rows and makes every lower level from it by box-filtered
    // halving.
    void MakeLevels();
    // After a level's texels were written anew: level 0 is measured again whole; a lower level no
    // longer follows level 0.
    void Rewritten(int level);
    uint32_t* LevelTexels(int level) { return const_cast<uint32_t*>(levels_[size_t(level)].texels); }
    const TexelLevel* Levels() const { return levels_.data(); }
    int LevelCount() const { return int(levels_.size()); }

    // Zeroed texel memory of the kernel's, its whole huge pages in huge pages: a new picture's pages
    // are then had a few at a time, not one fault for every 4 KB.
    class Store {
    public:
        Store() = default;
        ~Store();
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        bool Allocate(size_t texels);
        uint32_t* Texels() const { return texels_; }

    private:
        uint32_t* texels_ = nullptr;
        size_t bytes_ = 0;
    };

private:
    explicit TexelChain(std::vector<TexelLevel> levels) : levels_(std::move(levels)) {}
    void MeasureTop();

    Store store_;  // every level, one after another
    int pictureWidth_ = 0, pictureHeight_ = 0;  // of level 0, beyond which it is clear
    std::vector<TexelLevel> levels_;
    std::vector<TexelRow> rows_;  // level 0's
    TexelBounds bounds_;          // level 0's, while the levels below are made from it
};

// A texture on the texels of one chain. LockRect hands out a level's texels as straight ARGB and
// takes them back at UnlockRect.
class Texture final : public ComObject<IDirect3DTexture9> {
public:
    // The texture of a filled chain; null when there is no device or no chain, or no memory. Holds a
    // reference on the device.
    static Texture* Adopt(Device* device, std::unique_ptr<TexelChain> texels);

    DWORD WINAPI GetLevelCount() override;
    HRESULT WINAPI GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT WINAPI LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT WINAPI UnlockRect(UINT level) override;

    Device* Owner() const { return device_; }
    UINT Width() const { return texels_->Width(); }
    UINT Height() const { return texels_->Height(); }
    bool Locked() const { return locked_ >= 0; }
    const TexelLevel* Levels() const { return texels_->Levels(); }
    int LevelCount() const { return texels_->LevelCount(); }

private:
    Texture(Device* device, std::unique_ptr<TexelChain> texels);
    ~Texture() override;
    bool Offers(REFIID) const override { return false; }

    Device* device_;
    std::unique_ptr<TexelChain> texels_;
    std::unique_ptr<uint32_t[]> lockCopy_;  // the locked level, straight
    int locked_ = -1;
    bool lockWrites_ = false;
};

}  // namespace layer
