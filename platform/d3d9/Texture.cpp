// d3d9: textures (IDirect3DTexture9) on their mip chains, texels in memory for the compositor.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "d3d9/Objects.h"
#include "d3d9/Spans.h"

namespace layer {

std::unique_ptr<TexelChain> TexelChain::Make(UINT width, UINT height, UINT levels) {
    if (width == 0 || height == 0) return nullptr;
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
    std::unique_ptr<TexelChain> made(new (std::nothrow) TexelChain(std::move(chain)));
    if (made == nullptr || !made->store_.Allocate(total)) return nullptr;
    size_t offset = 0;
    for (TexelLevel& level : made->levels_) {
        level.texels = made->store_.Texels() + offset;
        offset += size_t(level.width) * level.height;
    }
    made->pictureWidth_ = made->levels_[0].width;
    made->pictureHeight_ = made->levels_[0].height;
    return made;
}

namespace {

const size_t kHugePage = size_t(2) << 20;

// Every page of the memory mapped at once, rather than at a fault each (advice: where the kernel
// cannot, they come a fault at a time).
void Populate(void* at, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    madvise(at, bytes, MADV_POPULATE_WRITE);
#else
    (void)at;
    (void)bytes;
#endif
}

}  // namespace

// The whole huge pages of a store are asked for as such (advice: without it they are small), the
// rest is in small pages, so that no memory is taken beyond the texels.
bool TexelChain::Store::Allocate(size_t texels) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = (texels * sizeof(uint32_t) + page - 1) / page * page;
    const size_t huge = bytes / kHugePage * kHugePage;
    const size_t mapped = huge > 0 ? bytes + kHugePage : bytes;  // room to start on a huge page
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    uint8_t* start = static_cast<uint8_t*>(at);
    uint8_t* begin = start;
    if (huge > 0) {
        begin = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
        if (begin > start) munmap(start, size_t(begin - start));
        const size_t after = size_t(start + mapped - (begin + bytes));
        if (after > 0) munmap(begin + bytes, after);
        madvise(begin, huge, MADV_HUGEPAGE);
    }
    Populate(begin, bytes);
    texels_ = reinterpret_cast<uint32_t*>(begin);
    bytes_ = bytes;
    return true;
}

TexelChain::Store::~Store() {
    if (texels_ != nullptr) {
        munmap(texels_, bytes_);
        Compositor::SourcesChanged();  // the memory may come back as another picture's
    }
}

void TexelChain::SetPictureSize(UINT width, UINT height) {
    pictureWidth_ = int(std::min<UINT>(width, UINT(levels_[0].width)));
    pictureHeight_ = int(std::min<UINT>(height, UINT(levels_[0].height)));
}

void TexelChain::MeasureTop() {
    rows_.assign(size_t(levels_[0].height), TexelRow());  // beyond the picture: clear
    MeasureRows(levels_[0].texels, size_t(levels_[0].width), pictureWidth_, pictureHeight_, rows_.data());
    levels_[0].rows = rows_.data();
    bounds_.Reset(&levels_[0]);
}

// Only the picture's part of each level is worked on: the rest is clear, and a box of clear texels
// halves to a clear texel.
void TexelChain::MakeLevels() {
    Compositor::SourcesChanged();
    uint32_t* top = LevelTexels(0);
    const int width = levels_[0].width;
    for (int y = 0; y < pictureHeight_; ++y) PremultiplyTexels(top + size_t(y) * width, size_t(pictureWidth_));
    MeasureTop();
    levels_[0].bounds = &bounds_;
    int pw = pictureWidth_, ph = pictureHeight_;
    for (size_t i = 1; i < levels_.size(); ++i) {
        const TexelLevel& from = levels_[i - 1];
        HalveLevel(from.texels, from.width, from.height, pw, ph, LevelTexels(int(i)));
        pw = std::min(levels_[i].width, (pw + 1) / 2);
        ph = std::min(levels_[i].height, (ph + 1) / 2);
    }
}

void TexelChain::Rewritten(int level) {
    Compositor::SourcesChanged();
    if (level == 0) {
        pictureWidth_ = levels_[0].width;  // what was written may lie anywhere
        pictureHeight_ = levels_[0].height;
        MeasureTop();
    } else {
        levels_[0].bounds = nullptr;  // this level no longer follows level 0
    }
}

Texture* Texture::Adopt(Device* device, std::unique_ptr<TexelChain> texels) {
    if (device == nullptr || texels == nullptr) return nullptr;
    return new (std::nothrow) Texture(device, std::move(texels));
}

Texture::Texture(Device* device, std::unique_ptr<TexelChain> texels) : device_(device), texels_(std::move(texels)) {
    device_->AddRef();
}

Texture::~Texture() {
    device_->Flush();  // draws recorded with these texels run before they go
    device_->Release();
}

DWORD WINAPI Texture::GetLevelCount() {
    return DWORD(texels_->LevelCount());
}

HRESULT WINAPI Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= UINT(texels_->LevelCount()) || desc == nullptr) return D3DERR_INVALIDCALL;
    const TexelLevel& l = texels_->Levels()[level];
    std::memset(desc, 0, sizeof(*desc));
    desc->Format = D3DFMT_A8R8G8B8;  // every texture of the layer, whatever its file held
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_MANAGED;
    desc->Width = UINT(l.width);
    desc->Height = UINT(l.height);
    return D3D_OK;
}

// The level is handed out whole as straight ARGB, in a copy of its own for the time of the lock.
HRESULT WINAPI Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level >= UINT(texels_->LevelCount()) || lockedRect == nullptr || Locked()) return D3DERR_INVALIDCALL;
    const TexelLevel& l = texels_->Levels()[level];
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
        uint32_t* texels = texels_->LevelTexels(locked_);
        const TexelLevel& l = texels_->Levels()[level];
        const size_t count = size_t(l.width) * l.height;
        for (size_t i = 0; i < count; ++i) texels[i] = Premultiply(lockCopy_[i]);
        texels_->Rewritten(locked_);
    }
    lockCopy_.reset();
    locked_ = -1;
    return D3D_OK;
}

}  // namespace layer
