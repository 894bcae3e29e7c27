// d3dx9: textures from picture files (D3DXCreateTextureFromFileExA), DDS only, on stdio.
#include <d3dx9.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "d3d9/Objects.h"
#include "d3dx9/DdsReader.h"
#include "layer/CallLog.h"

namespace {

const long kMaxFileSize = 256L * 1024 * 1024;

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (file == NULL) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(size));
        ok = bytes->empty() || std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    return ok;
}

UINT NextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n) p <<= 1;
    return p;
}

// D3DX_DEFAULT rounds the picture's side up to a power of two; D3DX_DEFAULT_NONPOW2 and 0 keep it.
UINT TextureSide(UINT asked, UINT picture) {
    if (asked == D3DX_DEFAULT) return NextPowerOfTwo(picture);
    if (asked == D3DX_DEFAULT_NONPOW2 || asked == 0) return picture;
    return asked;
}

}  // namespace

// The picture is never scaled, whatever the filter: it lies at one texel per pixel at the texture's
// top-left corner, and texels beyond it are transparent black. Every texture is A8R8G8B8 of one level
// in the managed pool; the usage, pool, mip levels and mip filter change nothing, and there is no colour
// key (the game asks for none).
extern "C" HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width,
                                                       UINT height, UINT, DWORD, D3DFORMAT, D3DPOOL, DWORD,
                                                       DWORD, D3DCOLOR, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                                       IDirect3DTexture9** texture) {
    if (texture == NULL) return D3DERR_INVALIDCALL;
    *texture = NULL;
    if (device == NULL || srcFile == NULL) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(srcFile, &bytes)) return D3DXERR_INVALIDDATA;  // missing or unreadable
    layer::DdsPicture picture;
    HRESULT hr = layer::DecodeDds(bytes.data(), bytes.size(), &picture);
    if (FAILED(hr)) return hr;

    UINT textureWidth = TextureSide(width, picture.width);
    UINT textureHeight = TextureSide(height, picture.height);
    layer::Texture* made =
        layer::Texture::Create(static_cast<layer::Device*>(device), textureWidth, textureHeight);
    if (made == NULL) return E_OUTOFMEMORY;
    UINT rows = picture.height < textureHeight ? picture.height : textureHeight;
    UINT columns = picture.width < textureWidth ? picture.width : textureWidth;
    for (UINT y = 0; y < rows; ++y) {
        const uint32_t* from = picture.texels.data() + size_t(y) * picture.width;
        std::copy(from, from + columns, made->Texels() + size_t(y) * textureWidth);
    }
    if (srcInfo != NULL) {
        srcInfo->Width = picture.width;
        srcInfo->Height = picture.height;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = picture.mipLevels;
        srcInfo->Format = picture.format;
        srcInfo->ResourceType = D3DRTYPE_TEXTURE;
        srcInfo->ImageFileFormat = D3DXIFF_DDS;
    }
    *texture = made;
    layer::LogCall("texture %s %p", srcFile, static_cast<void*>(*texture));
    return D3D_OK;
}
