#include "TextureManager.h"

#include <d3dx9.h>
#include <dxerr9.h>
#include <string.h>

#include "GraphicsDevice.h"

TextureManager::TextureManager() : m_count(0) {
    for (int i = 0; i < TEXTURE_SLOTS; ++i) m_slots[i] = NULL;
}

TextureManager::~TextureManager() {}

bool TextureManager::Init() {
    return true;
}

// Every texture and record goes here, before the graphics device is released.
void TextureManager::Release() {
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        if (m_slots[i] == NULL) continue;
        if (m_slots[i]->texture != NULL) m_slots[i]->texture->Release();
        delete m_slots[i];
        m_slots[i] = NULL;
    }
    m_count = 0;
}

int TextureManager::LoadTexture(const char* fileName) {
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        if (m_slots[i] != NULL && _stricmp(m_slots[i]->name, fileName) == 0) return i;
    }
    if (m_count >= TEXTURE_SLOTS || strlen(fileName) >= MAX_PATH) return -1;

    TextureRecord* record = new TextureRecord();
    m_slots[m_count] = record;
    strcpy(record->name, fileName);

    GraphicsDevice* graphics = GraphicsDevice::GetInstance();
    IDirect3DDevice9* device = graphics != NULL ? graphics->GetDevice() : NULL;
    HRESULT hr = D3DXCreateTextureFromFileExA(device, fileName, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                              NULL, NULL, &record->texture);
    if (FAILED(hr)) {
        DXTraceA(__FILE__, __LINE__, hr, fileName, FALSE);  // the picture by name, whatever failed
        delete record;
        m_slots[m_count] = NULL;
        return -1;
    }
    return m_count++;
}

IDirect3DTexture9* TextureManager::GetTexture(int slot) {
    if (slot < 0 || slot >= TEXTURE_SLOTS) return NULL;
    if (m_slots[slot] == NULL) return NULL;
    return m_slots[slot]->texture;
}
