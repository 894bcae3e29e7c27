// d3d9: textures (IDirect3DTexture9) with their mip chains, texels in memory for the compositor.
#include <algorithm>
#include <cstring>
#include <new>

#include "d3d9/Objects.h"
#include "d3d9/Spans.h"

namespace layer {

Texture* Texture::Create(Device* device, UINT width, UINT height, UINT levels) {
    if (device == nullptr || width == 0 || height == 0) return nullptr;
    if (width > Device::kMaxTextureSide || height > Device::kMaxTextureSide) return nullptr;
    std::vector<TexelLevel> chain;
    size_t total = 0;
    for (UINT w = width, h = height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        TexelLevel level;
        level.width = int(w);
        level.height = int(h);
        chain.push_back(level);
        total += size_t(w) * h;
        if ((w == 1 && h == 1) || chain.size() == levels) break;
    }
    std::unique_ptr<uint32_t[]> store(new (std::nothrow) uint32_t[total]);  // filled by the loader
    if (store == nullptr) return nullptr;
    size_t offset = 0;
    for (TexelLevel& level : chain) {
        level.texels = store.get() + offset;
        offset += size_t(level.width) * level.height;
    }
    return new (std::nothrow) Texture(device, std::move(store), std::move(chain));
}

Texture::Texture(Device* device, std::unique_ptr<uint32_t[]> store, std::vector<TexelLevel> levels)
    : device_(device), store_(std::move(store)), levels_(std::move(levels)) {
    device_->AddRef();
}

Texture::~Texture() {
    device_->Flush();  // draws recorded with these texels run before they go
    device_->Release();
}

void Texture::ClearBeyond(UINT width, UINT height) {
    uint32_t* top = LevelTexels(0);
    const size_t w = size_t(levels_[0].width), h = size_t(levels_[0].height);
    const size_t columns = std::min<size_t>(width, w), rows = std::min<size_t>(height, h);
    for (size_t y = 0; y < rows; ++y) std::memset(top + y * w + columns, 0, (w - columns) * sizeof(uint32_t));
    std::memset(top + rows * w, 0, (h - rows) * w * sizeof(uint32_t));
}

void Texture::MeasureTop() {
    rows_.resize(size_t(levels_[0].height));
    MeasureRows(levels_[0].texels, levels_[0].width, levels_[0].height, rows_.data());
    levels_[0].rows = rows_.data();
}

void Texture::MakeLevels() {
    uint32_t* top = LevelTexels(0);
    const size_t count = size_t(levels_[0].width) * levels_[0].height;
    PremultiplyTexels(top, count);
    MeasureTop();
    for (size_t i = 1; i < levels_.size(); ++i) {
        HalveLevel(levels_[i - 1].texels, levels_[i - 1].width, levels_[i - 1].height, LevelTexels(int(i)));
    }
}

DWORD WINAPI Texture::GetLevelCount() {
    return DWORD(levels_.size());
}

HRESULT WINAPI Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
    std::memset(desc, 0, sizeof(*desc));
    desc->Format = D3DFMT_A8R8G8B8;  // every texture of the layer, whatever its file held
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_MANAGED;
    desc->Width = UINT(levels_[level].width);
    desc->Height = UINT(levels_[level].height);
    return D3D_OK;
}

// The level is handed out whole as straight ARGB, in a copy of its own for the time of the lock.
HRESULT WINAPI Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level >= levels_.size() || lockedRect == nullptr || Locked()) return D3DERR_INVALIDCALL;
    const TexelLevel& l = levels_[level];
    size_t x = 0, y = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > l.width || rect->bottom > l.height ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return D3DERR_INVALIDCALL;
        }
        x = size_t(rect->left);
        y = size_t(rect->top);
    }
    const size_t count = size_t(l.width) * l.height;
    lockCopy_.reset(new (std::nothrow) uint32_t[count]);
    if (lockCopy_ == nullptr) return E_OUTOFMEMORY;
    device_->Flush();
    for (size_t i = 0; i < count; ++i) lockCopy_[i] = Unpremultiply(l.texels[i]);
    lockedRect->Pitch = INT(l.width * 4);
    lockedRect->pBits = lockCopy_.get() + y * size_t(l.width) + x;
    locked_ = int(level);
    lockWrites_ = (flags & D3DLOCK_READONLY) == 0;
    return D3D_OK;
}

// Only the locked level changes; the levels below keep what they were made from.
HRESULT WINAPI Texture::UnlockRect(UINT level) {
    if (!Locked() || int(level) != locked_) return D3DERR_INVALIDCALL;
    if (lockWrites_) {
        uint32_t* texels = LevelTexels(locked_);
        const size_t count = size_t(levels_[level].width) * levels_[level].height;
        for (size_t i = 0; i < count; ++i) texels[i] = Premultiply(lockCopy_[i]);
        if (level == 0) MeasureTop();
    }
    lockCopy_.reset();
    locked_ = -1;
    return D3D_OK;
}

}  // namespace layer
