// Layer helper of d3dx9: a DDS file read into the texels of a texture, for D3DXCreateTextureFromFileExA
// and for the pictures read ahead.
#pragma once

#include <d3d9.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>

#include "d3d9/Objects.h"
#include "d3dx9/DdsReader.h"

namespace layer {

// What tells one version of a file from another: which file it is, its size and when it last changed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {0, 0};
    timespec changed = {0, 0};
    bool operator==(const FileIdentity& other) const;
};

// A regular file opened for reading; anything else (a folder, a pipe, a device) is refused without
// waiting for it.
class PictureFile {
public:
    explicit PictureFile(const char* path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool Usable() const { return fd_ >= 0 && size_ > 0; }
    uint64_t Size() const { return size_; }
    // As the file is now; false when it cannot be told.
    bool Identity(FileIdentity* identity) const;
    // Exactly count bytes from offset, or false.
    bool Read(uint64_t offset, uint8_t* to, size_t count) const;

private:
    int fd_;
    uint64_t size_ = 0;
};

// The header of a usable file: D3D_OK, or D3DXERR_INVALIDDATA for what is not a DDS picture that the
// layer reads or a file shorter than its header says.
HRESULT ReadPictureHeader(const PictureFile& file, DdsHeader* header);

// A texture's side for the side asked for: D3DX_DEFAULT rounds the picture's side up to a power of
// two; D3DX_DEFAULT_NONPOW2 and 0 keep it.
UINT TextureSide(UINT asked, UINT picture);

// The texels of a texture of width x height with levels levels (0: the whole chain) made from the
// picture: never scaled, at one texel per pixel at the top-left corner, transparent black beyond.
// D3D_OK; E_OUTOFMEMORY when no memory can be had for them; D3DXERR_INVALIDDATA when the picture
// cannot be read whole.
HRESULT ReadPicture(const PictureFile& file, const DdsHeader& header, UINT width, UINT height, UINT levels,
                    std::unique_ptr<TexelChain>* texels);

}  // namespace layer
