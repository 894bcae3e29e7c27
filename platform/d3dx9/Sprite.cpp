// d3dx9: sprites (D3DXCreateSprite, ID3DXSprite), each Draw at once on the device's SDL2 renderer.
#include <d3dx9.h>

#include <cmath>

#include "d3d9/Objects.h"
#include "ole32/ComObject.h"
#include "layer/CallLog.h"

namespace {

const float kEpsilon = 1e-5f;

class Sprite final : public layer::ComObject<ID3DXSprite> {
public:
    explicit Sprite(layer::Device* device) : device_(device) {
        device_->AddRef();
        D3DXMatrixIdentity(&transform_);
    }


    HRESULT WINAPI GetTransform(D3DXMATRIX* transform) override {
        if (transform == NULL) return D3DERR_INVALIDCALL;
        *transform = transform_;
        return D3D_OK;
    }
    HRESULT WINAPI SetTransform(const D3DXMATRIX* transform) override {
        if (transform == NULL) return D3DERR_INVALIDCALL;
        transform_ = *transform;
        return D3D_OK;
    }
    // Only D3DXSPRITE_ALPHABLEND changes anything; sprites draw in back-buffer pixels.
    HRESULT WINAPI Begin(DWORD flags) override {
        if (begun_) return D3DERR_INVALIDCALL;
        begun_ = true;
        flags_ = flags;
        return D3D_OK;
    }
    HRESULT WINAPI End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        begun_ = false;
        return D3D_OK;
    }
    HRESULT WINAPI Draw(IDirect3DTexture9* texture, const RECT* rect, const D3DXVECTOR3* center,
                        const D3DXVECTOR3* position, D3DCOLOR color) override;

private:
    bool Offers(REFIID) const override { return false; }
    ~Sprite() { device_->Release(); }

    layer::Device* device_;
    D3DXMATRIX transform_;
    bool begun_ = false;
    DWORD flags_ = 0;
};

// Drawn at once, not batched until End. The quad's corners are taken through the transform; no
// half-texel offset is added, so at scale 1 each texel lands on one pixel.
HRESULT WINAPI Sprite::Draw(IDirect3DTexture9* texture, const RECT* rect, const D3DXVECTOR3* center,
                            const D3DXVECTOR3* position, D3DCOLOR color) {
    layer::LogSpriteDraw(texture, rect, position, transform_, color);
    if (!begun_ || texture == NULL) return D3DERR_INVALIDCALL;
    layer::Texture* source = static_cast<layer::Texture*>(texture);
    if (source->Owner() != device_) return D3DERR_INVALIDCALL;
    SDL_Renderer* renderer = device_->BeginDrawing();
    if (renderer == NULL) return D3DERR_INVALIDCALL;

    // The source rectangle, cut to the texture; what is cut off is not drawn.
    LONG w = LONG(source->Width()), h = LONG(source->Height());
    RECT whole = {0, 0, w, h};
    RECT asked = rect != NULL ? *rect : whole;
    SDL_Rect src;
    src.x = asked.left < 0 ? 0 : asked.left;
    src.y = asked.top < 0 ? 0 : asked.top;
    src.w = (asked.right > w ? w : asked.right) - src.x;
    src.h = (asked.bottom > h ? h : asked.bottom) - src.y;
    if (src.w <= 0 || src.h <= 0) return D3D_OK;

    // The top-left corner of what is drawn, before the transform.
    float left = (position != NULL ? position->x : 0.0f) - (center != NULL ? center->x : 0.0f) + (src.x - asked.left);
    float top = (position != NULL ? position->y : 0.0f) - (center != NULL ? center->y : 0.0f) + (src.y - asked.top);

    SDL_Texture* sdl = source->ForDrawing(renderer);
    if (sdl == NULL) return D3DERR_INVALIDCALL;
    SDL_SetTextureColorMod(sdl, Uint8(color >> 16), Uint8(color >> 8), Uint8(color));
    SDL_SetTextureAlphaMod(sdl, Uint8(color >> 24));
    SDL_SetTextureBlendMode(sdl, (flags_ & D3DXSPRITE_ALPHABLEND) != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);

    const D3DXMATRIX& m = transform_;
    SDL_FPoint corner = {left * m._11 + top * m._21 + m._41, left * m._12 + top * m._22 + m._42};
    float scale = std::sqrt(m._11 * m._11 + m._12 * m._12);
    bool uniform = std::fabs(m._11 - m._22) < kEpsilon && std::fabs(m._12 + m._21) < kEpsilon;
    if (uniform && scale < kEpsilon) return D3D_OK;  // scaled to nothing
    if (uniform && std::fabs(m._12) < kEpsilon && m._11 > 0) {
        SDL_FRect dst = {corner.x, corner.y, src.w * scale, src.h * scale};
        SDL_RenderCopyF(renderer, sdl, &src, &dst);
    } else if (uniform) {
        // A uniform scale and a rotation: turned about the drawn corner, which the transform placed.
        SDL_FRect dst = {corner.x, corner.y, src.w * scale, src.h * scale};
        SDL_FPoint pivot = {0, 0};
        double degrees = std::atan2(m._12, m._11) * 180.0 / M_PI;
        SDL_RenderCopyExF(renderer, sdl, &src, &dst, degrees, &pivot, SDL_FLIP_NONE);
    } else {
        // Any other transform, as two triangles (the software renderer drops their last texel row
        // and column, so only for what SDL_RenderCopyExF cannot draw).
        const float u0 = float(src.x) / w, v0 = float(src.y) / h;
        const float u1 = float(src.x + src.w) / w, v1 = float(src.y + src.h) / h;
        const float xs[4] = {left, left + src.w, left + src.w, left};
        const float ys[4] = {top, top, top + src.h, top + src.h};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        SDL_Color tint = {Uint8(color >> 16), Uint8(color >> 8), Uint8(color), Uint8(color >> 24)};
        SDL_SetTextureColorMod(sdl, 255, 255, 255);  // the vertices carry the colour here
        SDL_SetTextureAlphaMod(sdl, 255);
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].position.x = xs[i] * m._11 + ys[i] * m._21 + m._41;
            vertices[i].position.y = xs[i] * m._12 + ys[i] * m._22 + m._42;
            vertices[i].color = tint;
            vertices[i].tex_coord.x = us[i];
            vertices[i].tex_coord.y = vs[i];
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, sdl, vertices, 4, indices, 6);
    }
    return D3D_OK;
}

}  // namespace

extern "C" HRESULT WINAPI D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (sprite == NULL) return D3DERR_INVALIDCALL;
    *sprite = NULL;
    if (device == NULL) return D3DERR_INVALIDCALL;
    *sprite = new Sprite(static_cast<layer::Device*>(device));
    return D3D_OK;
}
