// Layer helper of d3dx9: the pictures of DDS files, decoded to 32-bit ARGB texels.
#pragma once

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layer {

struct DdsPicture {
    UINT width = 0;
    UINT height = 0;
    UINT mipLevels = 0;                  // as the file says; only the top level is decoded
    D3DFORMAT format = D3DFMT_UNKNOWN;   // the file's own format where it has a D3DFMT name
    std::vector<uint32_t> texels;        // width x height, rows top down, 0xAARRGGBB
};

const size_t kDdsHeaderBytes = 128;  // the magic and the header
const uint32_t kMaxDdsSide = 4096;    // the device's largest texture

// What a DDS file's header says of its top level.
struct DdsHeader {
    UINT width = 0;
    UINT height = 0;
    UINT mipLevels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;  // D3DFMT_UNKNOWN for masks that have no D3DFMT name
    bool compressed = false;            // DXT1, DXT3 or DXT5 blocks, else masked pixels
    uint32_t bits = 0;                  // of a masked pixel
    uint32_t masks[4] = {0, 0, 0, 0};   // red, green, blue, alpha
    uint64_t dataBytes = 0;             // the top level's bytes, right after the header
};

// Checks the first kDdsHeaderBytes of a file (size is how many there are): D3D_OK, or
// D3DXERR_INVALIDDATA for what is not a DDS picture that the layer reads or a side above kMaxDdsSide.
HRESULT ReadDdsHeader(const uint8_t* data, size_t size, DdsHeader* header);

// Decodes the top level from its header.dataBytes bytes into texels rows of pitch texels, straight ARGB.
void DecodeDdsTopLevel(const DdsHeader& header, const uint8_t* bytes, uint32_t* texels, size_t pitch);

// Decodes the top level of a DDS file held in data: uncompressed 16, 24 and 32 bits per pixel
// described by their masks, and DXT1, DXT3 and DXT5. Gives D3D_OK, or D3DXERR_INVALIDDATA for a
// truncated or damaged file and for what it does not read (cube maps, volumes, other formats).
HRESULT DecodeDds(const uint8_t* data, size_t size, DdsPicture* out);

}  // namespace layer
