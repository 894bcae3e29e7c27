// d3d9: textures (IDirect3DTexture9), texels in memory mirrored to SDL2 textures for drawing.
#include <cstring>

#include "d3d9/Objects.h"

namespace layer {

Texture* Texture::Create(Device* device, UINT width, UINT height) {
    if (device == nullptr || width == 0 || height == 0) return nullptr;
    return new Texture(device, width, height);
}

Texture::Texture(Device* device, UINT width, UINT height)
    : device_(device), width_(width), height_(height), texels_(size_t(width) * height, 0) {
    device_->AddRef();
}

Texture::~Texture() {
    if (sdl_ != nullptr && device_->Alive()) SDL_DestroyTexture(sdl_);  // else gone with the window
    device_->Release();
}

// One level only: the layer makes no mip maps.
DWORD WINAPI Texture::GetLevelCount() {
    return 1;
}

HRESULT WINAPI Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || desc == nullptr) return D3DERR_INVALIDCALL;
    std::memset(desc, 0, sizeof(*desc));
    desc->Format = D3DFMT_A8R8G8B8;  // every texture of the layer, whatever its file held
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_MANAGED;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT WINAPI Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level != 0 || lockedRect == nullptr || locked_) return D3DERR_INVALIDCALL;
    size_t x = 0, y = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > LONG(width_) || rect->bottom > LONG(height_) ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        x = size_t(rect->left);
        y = size_t(rect->top);
    }
    lockedRect->Pitch = INT(width_ * 4);
    lockedRect->pBits = texels_.data() + y * width_ + x;
    locked_ = true;
    if ((flags & D3DLOCK_READONLY) == 0) changed_ = true;
    return D3D_OK;
}

HRESULT WINAPI Texture::UnlockRect(UINT level) {
    if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

SDL_Texture* Texture::ForDrawing(SDL_Renderer* renderer) {
    if (renderer == nullptr || locked_) return nullptr;
    if (sdl_ == nullptr) {
        sdl_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, int(width_),
                                 int(height_));
        if (sdl_ == nullptr) return nullptr;
        SDL_SetTextureScaleMode(sdl_, SDL_ScaleModeLinear);  // the sprite's filtering
        changed_ = true;
    }
    if (changed_) {
        SDL_UpdateTexture(sdl_, nullptr, texels_.data(), int(width_ * 4));
        changed_ = false;
    }
    return sdl_;
}

}  // namespace layer
