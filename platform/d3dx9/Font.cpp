// d3dx9: fonts (D3DXCreateFontA, ID3DXFont::DrawTextA), on SDL2_ttf with fonts matched by fontconfig.
#include <SDL_ttf.h>
#include <d3dx9.h>

#include <cstring>
#include <string>

#include "d3d9/Objects.h"
#include "ole32/ComObject.h"
#include "layer/Fonts.h"
#include "layer/Text.h"
#include "layer/CallLog.h"

namespace {

class Font final : public layer::ComObject<ID3DXFont> {
public:
    Font(layer::Device* device, TTF_Font* font) : device_(device), font_(font) { device_->AddRef(); }

    INT WINAPI DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR color) override;

private:
    bool Offers(REFIID) const override { return false; }
    ~Font() {
        layer::CloseFont(font_);
        device_->Release();
    }

    layer::Device* device_;
    TTF_Font* font_;
};

// One line, always: line breaks do not break it. The sprite is not used; the text is drawn at once.
// Alignment: DT_LEFT, DT_CENTER, DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM; clipped unless DT_NOCLIP.
INT WINAPI Font::DrawTextA(ID3DXSprite*, LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR color) {
    if (text == NULL || rect == NULL) return 0;
    layer::LogCall("text %d,%d color %08x %.*s", int(rect->left), int(rect->top), unsigned(color), count < 0 ? 512 : int(count), text);
    size_t length = count < 0 ? std::strlen(text) : strnlen(text, size_t(count));
    std::string utf8 = layer::Cp949ToUtf8(text, length);
    if (utf8.empty()) return 0;
    SDL_Renderer* renderer = device_->BeginDrawing();
    if (renderer == NULL) return 0;

    SDL_Color white = {255, 255, 255, 255};  // the colour comes through the texture's modulation
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), white);
    if (surface == NULL) return 0;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    int textWidth = surface->w, textHeight = surface->h;
    SDL_FreeSurface(surface);
    if (texture == NULL) return 0;

    SDL_Rect dst = {rect->left, rect->top, textWidth, textHeight};
    int boxWidth = rect->right - rect->left, boxHeight = rect->bottom - rect->top;
    if ((format & DT_CENTER) != 0) {
        dst.x = rect->left + (boxWidth - textWidth) / 2;
    } else if ((format & DT_RIGHT) != 0) {
        dst.x = rect->right - textWidth;
    }
    if ((format & DT_VCENTER) != 0) {
        dst.y = rect->top + (boxHeight - textHeight) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
        dst.y = rect->bottom - textHeight;
    }
    SDL_Rect src = {0, 0, textWidth, textHeight};
    bool visible = true;
    if ((format & DT_NOCLIP) == 0) {
        SDL_Rect box = {rect->left, rect->top, boxWidth, boxHeight};
        SDL_Rect shown;
        visible = SDL_IntersectRect(&dst, &box, &shown) == SDL_TRUE;
        if (visible) {
            src = {shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
            dst = shown;
        }
    }
    if (visible) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, Uint8(color >> 16), Uint8(color >> 8), Uint8(color));
        SDL_SetTextureAlphaMod(texture, Uint8(color >> 24));
        SDL_RenderCopy(renderer, texture, &src, &dst);
    }
    SDL_DestroyTexture(texture);
    return textHeight;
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
