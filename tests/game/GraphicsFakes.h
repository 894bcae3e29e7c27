#pragma once

// Stand-ins that record what the game hands to D3DX, for tests of the sprite and text arithmetic.
#include <d3dx9.h>
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "GraphicsDevice.h"
#include "TextureManager.h"

class NoUnknown {
public:
    static HRESULT Query(void** object) {
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
};

// A texture that is never drawn from; only its address travels.
class FakeTexture final : public IDirect3DTexture9 {
public:
    HRESULT WINAPI QueryInterface(REFIID, void** object) override { return NoUnknown::Query(object); }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    DWORD WINAPI GetLevelCount() override { return 1; }
    HRESULT WINAPI GetLevelDesc(UINT, D3DSURFACE_DESC*) override { return D3DERR_INVALIDCALL; }
    HRESULT WINAPI LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT WINAPI UnlockRect(UINT) override { return D3DERR_INVALIDCALL; }
};

struct SpriteDraw {
    IDirect3DTexture9* texture;
    D3DXMATRIX transform;
    D3DXVECTOR3 position;
    RECT source;
    D3DCOLOR color;
    DWORD beginFlags;

    // Where the source's top-left corner lands: the position through the transform.
    D3DXVECTOR2 Corner() const {
        const D3DXMATRIX& m = transform;
        return D3DXVECTOR2(position.x * m._11 + position.y * m._21 + m._41,
                           position.x * m._12 + position.y * m._22 + m._42);
    }
    float Scale() const { return transform._11; }  // with no rotation
};

class RecordingSprite final : public ID3DXSprite {
public:
    HRESULT WINAPI QueryInterface(REFIID, void** object) override { return NoUnknown::Query(object); }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI GetTransform(D3DXMATRIX* transform) override {
        *transform = transform_;
        return D3D_OK;
    }
    HRESULT WINAPI SetTransform(const D3DXMATRIX* transform) override {
        transform_ = *transform;
        return D3D_OK;
    }
    HRESULT WINAPI Begin(DWORD flags) override {
        flags_ = flags;
        return D3D_OK;
    }
    HRESULT WINAPI Draw(IDirect3DTexture9* texture, const RECT* rect, const D3DXVECTOR3* center,
                        const D3DXVECTOR3* position, D3DCOLOR color) override {
        EXPECT_EQ(center, nullptr);
        draws.push_back({texture, transform_, *position, *rect, color, flags_});
        return D3D_OK;
    }
    HRESULT WINAPI End() override { return D3D_OK; }

    std::vector<SpriteDraw> draws;

private:
    D3DXMATRIX transform_;
    DWORD flags_ = 0;
};

struct TextDraw {
    std::string text;
    INT count;
    RECT rect;
    DWORD format;
    D3DCOLOR color;
};

class RecordingFont final : public ID3DXFont {
public:
    HRESULT WINAPI QueryInterface(REFIID, void** object) override { return NoUnknown::Query(object); }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    INT WINAPI DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format,
                         D3DCOLOR color) override {
        EXPECT_EQ(sprite, nullptr);
        draws.push_back({std::string(text), count, *rect, format, color});
        return 12;
    }

    std::vector<TextDraw> draws;
};

// A graphics device drawing into the recorders, with a real memory DC to measure text.
class RecordingGraphics : public GraphicsDevice {
public:
    RecordingGraphics() {
        m_pSprite = &sprite;
        m_pFont = &font;
        m_hMemDC = CreateCompatibleDC(NULL);
    }
    ~RecordingGraphics() override {
        DeleteDC(m_hMemDC);
        m_pSprite = NULL;
        m_pFont = NULL;
    }
    void DropFont() { m_pFont = NULL; }
    HDC MemoryDC() { return m_hMemDC; }

    RecordingSprite sprite;
    RecordingFont font;
};

// A texture manager with planted textures, so that nothing is loaded from files; a texture planted
// under a file name is what LoadTexture finds for that name.
class PlantedTextures : public TextureManager {
public:
    int Plant(IDirect3DTexture9* texture, const char* fileName = "") {
        TextureRecord* record = new TextureRecord();
        record->texture = texture;
        strncpy(record->name, fileName, MAX_PATH - 1);
        m_slots[m_count] = record;
        return m_count++;
    }
    ~PlantedTextures() override {
        for (int i = 0; i < TEXTURE_SLOTS; ++i) delete m_slots[i];
    }
};
