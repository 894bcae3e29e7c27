// d3dx9: fonts (D3DXCreateFontA, ID3DXFont::DrawTextA): glyphs rendered once by SDL2_ttf with fonts
// matched by fontconfig, lines made of them and drawn by the device's compositor.
#include <SDL_ttf.h>
#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "d3d9/Objects.h"
#include "ole32/ComObject.h"
#include "layer/Fonts.h"
#include "layer/Text.h"
#include "layer/CallLog.h"

namespace {

// Coverage (the alpha of white text) of a glyph or of a whole line.
struct Mask {
    int width = 0;
    int height = 0;
    int left = 0;     // of a glyph: where its mask starts from its pen position
    int advance = 0;  // of a glyph: how far it moves the pen
    std::unique_ptr<uint8_t[]> coverage;
    uint64_t lastUse = 0;
};

// The alpha of an SDL2_ttf surface as a mask of its own size; false when it cannot be had.
bool CoverageOf(SDL_Surface* surface, Mask* mask) {
    if (surface == NULL) return false;
    mask->width = surface->w;
    mask->height = surface->h;
    mask->coverage.reset(new (std::nothrow) uint8_t[size_t(surface->w) * surface->h]);
    bool ok = mask->coverage != nullptr && SDL_LockSurface(surface) == 0;
    if (ok) {
        SDL_PixelFormat* f = surface->format;
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
                mask->coverage[size_t(y) * surface->w + x] = Uint8(((pixel & f->Amask) >> f->Ashift) << f->Aloss);
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return ok;
}

// The code points of valid UTF-8 text.
std::vector<Uint32> CodePoints(const std::string& utf8) {
    std::vector<Uint32> points;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        Uint32 point = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) point = point << 6 | (utf8[i + k] & 0x3f);
        points.push_back(point);
        i += size_t(extra) + 1;
    }
    return points;
}

class Font final : public layer::ComObject<ID3DXFont> {
public:
    Font(layer::Device* device, TTF_Font* font) : device_(device), font_(font) { device_->AddRef(); }

    INT WINAPI DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR color) override;

private:
    static const size_t kKeptLines = 64;
    static const size_t kKeptGlyphs = 1024;

    bool Offers(REFIID) const override { return false; }
    ~Font() {
        device_->Flush();  // draws recorded with the kept lines run before they go
        retired_.clear();
        layer::Compositor::SourcesChanged();
        layer::CloseFont(font_);
        device_->Release();
    }
    const Mask* Glyph(Uint32 point);
    bool Compose(const std::string& utf8, Mask* line);
    const Mask* Render(const std::string& utf8);
    void FreeRetired();

    layer::Device* device_;
    TTF_Font* font_;
    std::unordered_map<Uint32, Mask> glyphs_;
    std::unordered_map<std::string, Mask> lines_;
    uint64_t uses_ = 0;
    // Lines no longer kept, whose masks draws recorded before flush retiredAt_ may still use.
    std::vector<Mask> retired_;
    uint64_t retiredAt_ = 0;
};

// Each glyph is rendered once and kept.
const Mask* Font::Glyph(Uint32 point) {
    auto found = glyphs_.find(point);
    if (found != glyphs_.end()) return &found->second;
    Mask glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    SDL_Color white = {255, 255, 255, 255};
    if (TTF_GlyphMetrics32(font_, point, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0 ||
        !CoverageOf(TTF_RenderGlyph32_Blended(font_, point, white), &glyph)) {
        return NULL;
    }
    glyph.left = minX < 0 ? minX : 0;
    return &glyphs_.emplace(point, std::move(glyph)).first->second;
}

// The line from the kept glyphs, pen position by pen position with the font's kerning, where that
// lays it out as SDL2_ttf does (the same width); false otherwise (shaping moved a glyph).
bool Font::Compose(const std::string& utf8, Mask* line) {
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &width, &height) != 0 || width <= 0 || height <= 0) return false;
    const std::vector<Uint32> points = CodePoints(utf8);
    if (glyphs_.size() + points.size() > kKeptGlyphs) glyphs_.clear();  // lines keep masks of their own
    std::vector<std::pair<const Mask*, int>> placed;
    int pen = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Mask* glyph = Glyph(points[i]);
        if (glyph == NULL || glyph->height != height) return false;
        if (i > 0) pen += TTF_GetFontKerningSizeGlyphs32(font_, points[i - 1], points[i]);
        placed.emplace_back(glyph, pen + glyph->left);
        pen += glyph->advance;
    }
    if (pen != width) return false;
    line->width = width;
    line->height = height;
    line->coverage.reset(new (std::nothrow) uint8_t[size_t(width) * height]());
    if (line->coverage == nullptr) return false;
    for (const auto& [glyph, x] : placed) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = glyph->coverage.get() + size_t(y) * glyph->width;
            uint8_t* to = line->coverage.get() + size_t(y) * width;
            for (int i = std::max(0, -x); i < glyph->width && x + i < width; ++i) to[x + i] = std::max(to[x + i], from[i]);
        }
    }
    return true;
}

void Font::FreeRetired() {
    if (retired_.empty() || device_->Flushes() == retiredAt_) return;
    retired_.clear();
    layer::Compositor::SourcesChanged();
}

// Each distinct line is made once and kept (the least recently drawn goes when too many are kept):
// from the kept glyphs, or rendered whole where shaping lays it out otherwise. A line that goes is
// freed once the draws recorded with it have run.
const Mask* Font::Render(const std::string& utf8) {
    FreeRetired();
    ++uses_;
    auto found = lines_.find(utf8);
    if (found != lines_.end()) {
        found->second.lastUse = uses_;
        return &found->second;
    }
    Mask line;
    SDL_Color white = {255, 255, 255, 255};  // the colour comes in as the mask is drawn
    if (!Compose(utf8, &line) && !CoverageOf(TTF_RenderUTF8_Blended(font_, utf8.c_str(), white), &line)) return NULL;
    line.lastUse = uses_;
    if (lines_.size() >= kKeptLines) {
        auto oldest = lines_.begin();
        for (auto it = lines_.begin(); it != lines_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        retired_.push_back(std::move(oldest->second));
        retiredAt_ = device_->Flushes();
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
    const Mask* line = Render(utf8);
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
// taken as one too, and 0 as 16. The weight picks the family's face as every font of the layer does.
// Width, mip levels, italic, precision, quality and pitch change nothing.
extern "C" HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT, UINT weight, UINT, BOOL,
                                          DWORD, DWORD, DWORD, DWORD, LPCSTR faceName, ID3DXFont** font) {
    if (font == NULL) return D3DERR_INVALIDCALL;
    *font = NULL;
    if (device == NULL) return D3DERR_INVALIDCALL;
    int cell = height > 0 ? height : height < 0 ? -height : 16;
    TTF_Font* opened = layer::OpenFontByCellHeight(faceName, cell, static_cast<int>(weight));
    if (opened == NULL) return E_FAIL;
    *font = new Font(static_cast<layer::Device*>(device), opened);
    return D3D_OK;
}
