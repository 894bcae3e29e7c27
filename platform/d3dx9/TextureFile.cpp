// d3dx9: textures from picture files (D3DXCreateTextureFromFileExA), DDS only, read by PictureFile or
// found ready among the pictures read ahead.
#include <d3dx9.h>

#include <memory>
#include <utility>

#include "d3d9/Objects.h"
#include "d3dx9/PictureFile.h"
#include "d3dx9/ReadAhead.h"
#include "layer/CallLog.h"
#include "layer/Report.h"

// The picture is never scaled, whatever the filter: it lies at one texel per pixel at the texture's
// top-left corner, and texels beyond it are transparent black. Mip levels 0 and D3DX_DEFAULT make the
// whole chain, box-filtered down from the top level (the file's own lower levels are not read). Every
// texture is A8R8G8B8 in the managed pool; the usage, pool and filters change nothing, and there is no
// colour key (the game asks for none). The header is checked before any data is read: a file shorter
// than its header says, or a picture larger than the device's largest texture, fails at once.
extern "C" HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width,
                                                       UINT height, UINT mipLevels, DWORD, D3DFORMAT, D3DPOOL,
                                                       DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO* srcInfo,
                                                       PALETTEENTRY*, IDirect3DTexture9** texture) {
    if (texture == NULL) return D3DERR_INVALIDCALL;
    *texture = NULL;
    if (device == NULL || srcFile == NULL) return D3DERR_INVALIDCALL;
    layer::PictureFile file(srcFile);
    if (!file.Usable()) return layer::FileFailure("picture", srcFile, D3DXERR_INVALIDDATA);  // said once
    layer::DdsHeader header;
    HRESULT hr = layer::ReadPictureHeader(file, &header);
    if (FAILED(hr)) return hr;

    UINT textureWidth = layer::TextureSide(width, header.width);
    UINT textureHeight = layer::TextureSide(height, header.height);
    UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
    std::unique_ptr<layer::TexelChain> texels = layer::TakeReadAhead(file, textureWidth, textureHeight, levels);
    if (texels == nullptr) {
        hr = layer::ReadPicture(file, header, textureWidth, textureHeight, levels, &texels);
        if (FAILED(hr)) return hr;
    }
    layer::Texture* made = layer::Texture::Adopt(static_cast<layer::Device*>(device), std::move(texels));
    if (made == NULL) return E_OUTOFMEMORY;
    if (srcInfo != NULL) {
        srcInfo->Width = header.width;
        srcInfo->Height = header.height;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = header.mipLevels;
        srcInfo->Format = header.format;
        srcInfo->ResourceType = D3DRTYPE_TEXTURE;
        srcInfo->ImageFileFormat = D3DXIFF_DDS;
    }
    *texture = made;
    layer::LogCall("texture %s %p", srcFile, static_cast<void*>(*texture));
    return D3D_OK;
}
