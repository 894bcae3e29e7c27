// d3dx9: sprites (D3DXCreateSprite, ID3DXSprite), each Draw a textured quad of the device's compositor.
#include <d3dx9.h>

#include "d3d9/Objects.h"
#include "ole32/ComObject.h"
#include "layer/CallLog.h"

namespace {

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

// Recorded at once on the device's compositor, not batched until End. The quad's corners are taken
// through the transform; no half-texel offset is added, so at scale 1 on whole pixels each texel lands
// on one pixel. Texels are sampled bilinearly, between two mip levels where the sprite is drawn
// smaller, and clamped at the texture's edges.
HRESULT WINAPI Sprite::Draw(IDirect3DTexture9* texture, const RECT* rect, const D3DXVECTOR3* center,
                            const D3DXVECTOR3* position, D3DCOLOR color) {
    layer::LogSpriteDraw(texture, rect, position, transform_, color);
    if (!begun_ || texture == NULL) return D3DERR_INVALIDCALL;
    layer::Texture* source = static_cast<layer::Texture*>(texture);
    if (source->Owner() != device_ || source->Locked()) return D3DERR_INVALIDCALL;
    layer::Compositor* compositor = device_->BeginDrawing();
    if (compositor == NULL) return D3DERR_INVALIDCALL;

    // The source rectangle, cut to the texture; what is cut off is not drawn.
    LONG w = LONG(source->Width()), h = LONG(source->Height());
    RECT whole = {0, 0, w, h};
    RECT asked = rect != NULL ? *rect : whole;
    layer::QuadDraw quad;
    quad.source.left = asked.left < 0 ? 0 : asked.left;
    quad.source.top = asked.top < 0 ? 0 : asked.top;
    quad.source.right = asked.right > w ? w : asked.right;
    quad.source.bottom = asked.bottom > h ? h : asked.bottom;
    if (quad.source.right <= quad.source.left || quad.source.bottom <= quad.source.top) return D3D_OK;

    // The top-left corner of what is drawn, before the transform.
    quad.left = double(position != NULL ? position->x : 0.0f) - double(center != NULL ? center->x : 0.0f) +
                (quad.source.left - asked.left);
    quad.top = double(position != NULL ? position->y : 0.0f) - double(center != NULL ? center->y : 0.0f) +
               (quad.source.top - asked.top);
    const D3DXMATRIX& m = transform_;
    quad.m11 = m._11;
    quad.m12 = m._12;
    quad.m21 = m._21;
    quad.m22 = m._22;
    quad.m41 = m._41;
    quad.m42 = m._42;
    quad.levels = source->Levels();
    quad.levelCount = source->LevelCount();
    quad.colour = color;
    quad.blend = (flags_ & D3DXSPRITE_ALPHABLEND) != 0;
    compositor->Quad(quad);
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
