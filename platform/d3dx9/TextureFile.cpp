// d3dx9: textures from picture files (D3DXCreateTextureFromFileExA), DDS only, on POSIX file calls.
#include <d3dx9.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "d3d9/Objects.h"
#include "d3dx9/DdsReader.h"
#include "layer/CallLog.h"
#include "layer/Report.h"

namespace {

// A regular file opened for reading; anything else (a folder, a pipe, a device) is refused without
// waiting for it.
class PictureFile {
public:
    explicit PictureFile(const char* path) : fd_(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        struct stat st;
        if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
    }
    ~PictureFile() {
        if (fd_ >= 0) close(fd_);
    }
    bool Usable() const { return fd_ >= 0 && size_ > 0; }
    uint64_t Size() const { return size_; }
    // Exactly count bytes from offset, or false.
    bool Read(uint64_t offset, uint8_t* to, size_t count) const {
        while (count > 0) {
            ssize_t got = pread(fd_, to, std::min<size_t>(count, size_t(1) << 30), off_t(offset));
            if (got <= 0) return false;
            to += got;
            offset += uint64_t(got);
            count -= size_t(got);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_ = 0;
};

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

// The picture's top level read and decoded a slice of rows at a time (of blocks of four rows when
// compressed) through one buffer that is kept: no buffer as large as the file is made for each one.
bool DecodeInSlices(const PictureFile& file, const layer::DdsHeader& header, uint32_t* texels, size_t pitch) {
    static thread_local std::vector<uint8_t> buffer;
    const size_t kSliceBytes = size_t(256) << 10;
    const UINT unitRows = header.compressed ? 4 : 1;
    const UINT units = (header.height + unitRows - 1) / unitRows;
    const size_t unitBytes = size_t(header.dataBytes / units);
    const UINT unitsASlice = UINT(std::max<size_t>(1, kSliceBytes / unitBytes));
    if (buffer.size() < size_t(unitsASlice) * unitBytes) buffer.resize(size_t(unitsASlice) * unitBytes);
    for (UINT unit = 0; unit < units; unit += unitsASlice) {
        const UINT count = std::min(unitsASlice, units - unit);
        if (!file.Read(layer::kDdsHeaderBytes + uint64_t(unit) * unitBytes, buffer.data(), size_t(count) * unitBytes)) {
            return false;
        }
        layer::DdsHeader slice = header;
        slice.height = std::min(header.height - unit * unitRows, count * unitRows);
        slice.dataBytes = uint64_t(count) * unitBytes;
        layer::DecodeDdsTopLevel(slice, buffer.data(), texels + size_t(unit) * unitRows * pitch, pitch);
    }
    return true;
}

}  // namespace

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
    PictureFile file(srcFile);
    if (!file.Usable()) return layer::FileFailure("picture", srcFile, D3DXERR_INVALIDDATA);  // said once
    uint8_t head[layer::kDdsHeaderBytes];
    if (file.Size() < sizeof(head) || !file.Read(0, head, sizeof(head))) return D3DXERR_INVALIDDATA;
    layer::DdsHeader header;
    HRESULT hr = layer::ReadDdsHeader(head, sizeof(head), &header);
    if (FAILED(hr)) return hr;
    if (file.Size() - sizeof(head) < header.dataBytes) return D3DXERR_INVALIDDATA;

    UINT textureWidth = TextureSide(width, header.width);
    UINT textureHeight = TextureSide(height, header.height);
    UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
    layer::Texture* made =
        layer::Texture::Create(static_cast<layer::Device*>(device), textureWidth, textureHeight, levels);
    if (made == NULL) return E_OUTOFMEMORY;
    made->SetPictureSize(header.width, header.height);
    bool read = true;
    if (textureWidth >= header.width && textureHeight >= header.height) {
        read = DecodeInSlices(file, header, made->LoadingTexels(), textureWidth);
    } else {
        // A texture asked smaller than its picture keeps the picture's top-left part.
        std::unique_ptr<uint32_t[]> whole(new (std::nothrow) uint32_t[size_t(header.width) * header.height]);
        if (whole == nullptr) {
            made->Release();
            return E_OUTOFMEMORY;
        }
        read = DecodeInSlices(file, header, whole.get(), header.width);
        UINT rows = std::min(header.height, textureHeight), columns = std::min(header.width, textureWidth);
        for (UINT y = 0; read && y < rows; ++y) {
            std::memcpy(made->LoadingTexels() + size_t(y) * textureWidth, whole.get() + size_t(y) * header.width,
                        columns * sizeof(uint32_t));
        }
    }
    if (!read) {
        made->Release();
        return D3DXERR_INVALIDDATA;
    }
    made->MakeLevels();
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
