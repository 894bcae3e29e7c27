// d3dx9: fonts (D3DXCreateFontA, ID3DXFont::DrawTextA), lines rendered by SDL2_ttf with fonts matched by
// fontconfig and drawn by the device's compositor.
#include <SDL_ttf.h>
#include <d3dx9.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "d3d9/Objects.h"
#include "ole32/ComObject.h"
#include "layer/Fonts.h"
#include "layer/Text.h"
#include "layer/CallLog.h"

namespace {

// A line as SDL2_ttf renders it, kept as its coverage (the alpha of white text).
struct Line {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> coverage;
    uint64_t lastUse = 0;
};

class Font final : public layer::ComObject<ID3DXFont> {
public:
    Font(layer::Device* device, TTF_Font* font) : device_(device), font_(font) { device_->AddRef(); }

    INT WINAPI DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR color) override;

private:
    static const size_t kKeptLines = 64;

    bool Offers(REFIID) const override { return false; }
    ~Font() {
        device_->Flush();  // draws recorded with the kept lines run before they go
        layer::CloseFont(font_);
        device_->Release();
    }
    const Line* Render(const std::string& utf8);

    layer::Device* device_;
    TTF_Font* font_;
    std::unordered_map<std::string, Line> lines_;
    uint64_t uses_ = 0;
};

// Each distinct line is rendered once and kept (the least recently drawn goes when too many are kept).
const Line* Font::Render(const std::string& utf8) {
    ++uses_;
    auto found = lines_.find(utf8);
    if (found != lines_.end()) {
        found->second.lastUse = uses_;
        return &found->second;
    }
    SDL_Color white = {255, 255, 255, 255};  // the colour comes in as the mask is drawn
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), white);
    if (surface == NULL) return NULL;
    Line line;
    line.width = surface->w;
    line.height = surface->h;
    line.lastUse = uses_;
    line.coverage.reset(new (std::nothrow) uint8_t[size_t(surface->w) * surface->h]);
    bool ok = line.coverage != nullptr && SDL_LockSurface(surface) == 0;
    if (ok) {
        SDL_PixelFormat* f = surface->format;
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
                line.coverage[size_t(y) * surface->w + x] = Uint8(((pixel & f->Amask) >> f->Ashift) << f->Aloss);
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    if (!ok) return NULL;
    if (lines_.size() >= kKeptLines) {
        device_->Flush();  // the dropped line may be in a recorded draw
        auto oldest = lines_.begin();
        for (auto it = lines_.begin(); it != lines_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        lines_.erase(oldest);
    }
    return &lines_.emplace(utf8, std::move(line)).first->second;
}

// One line, always: line breaks do not break it. The sprite is not used; the text is drawn at once.
// Alignment: DT_LEFT, DT_CENTER, DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM; clipped unless DT_NOCLIP.
INT WINAPI Font::DrawTextA(ID3DXSprite*, LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) {
    if (text == NULL || rect == NULL) return 0;
    layer::LogCall("text %d,%d color %08x %.*s", int(rect->left), int(rect->top), unsigned(color), count < 0 ? 512 : int(count), text);
    size_t length = count < 0 ? std::strlen(text) : strnlen(text, size_t(count));
    std::string utf8 = layer::Cp949ToUtf8(text, length);
    if (utf8.empty()) return 0;
    layer::Compositor* compositor = device_->BeginDrawing();
    if (compositor == NULL) return 0;
    const Line* line = Render(utf8);
    if (line == NULL) return 0;

    layer::MaskDraw mask;
    mask.coverage = line->coverage.get();
    mask.width = line->width;
    mask.height = line->height;
    mask.colour = color;
    mask.x = rect->left;
    mask.y = rect->top;
    int boxWidth = rect->right - rect->left, boxHeight = rect->bottom - rect->top;
    if ((format & DT_CENTER) != 0) {
        mask.x = rect->left + (boxWidth - line->width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
        mask.x = rect->right - line->width;
    }
    if ((format & DT_VCENTER) != 0) {
        mask.y = rect->top + (boxHeight - line->height) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
        mask.y = rect->bottom - line->height;
    }
    if ((format & DT_NOCLIP) == 0) {
        mask.clip = {rect->left, rect->top, rect->right, rect->bottom};
    } else {
        mask.clip = {mask.x, mask.y, mask.x + line->width, mask.y + line->height};
    }
    compositor->Mask(mask);
    return line->height;
}

}  // namespace

// The face is matched by fontconfig to an installed font that covers Korean, whatever the character
// set asks for. The height is the cell height (ascent plus descent); a negative (character) height is
// taken as one too, and 0 as 16. Width, mip levels, italic, precision, quality and pitch change nothing.
extern "C" HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT, UINT weight, UINT, BOOL,
                                          DWORD, DWORD, DWORD, DWORD, LPCSTR faceName, ID3DXFont** font) {
    if (font == NULL) return D3DERR_INVALIDCALL;
    *font = NULL;
    if (device == NULL) return D3DERR_INVALIDCALL;
    int cell = height > 0 ? height : height < 0 ? -height : 16;
    TTF_Font* opened = layer::OpenFontByCellHeight(faceName, cell, weight >= FW_BOLD);
    if (opened == NULL) return E_FAIL;
    *font = new Font(static_cast<layer::Device*>(device), opened);
    return D3D_OK;
}
