// d3dx9: the DDS file reader behind D3DXCreateTextureFromFileExA, on plain byte arithmetic: the header
// first, then the top level into a texture's texels.
#include "d3dx9/DdsReader.h"

#include <d3dx9.h>

#include <cstring>
#include <utility>

namespace layer {
namespace {

// The file starts with this four-byte code, read little-endian, so it compares equal to the
// MAKEFOURCC value; the fixed header follows it.
const uint32_t kMagic = MAKEFOURCC('D', 'D', 'S', ' ');
const size_t kHeaderSize = 124;  // after the magic
const size_t kPixelFormatSize = 32;

// These header and pixel-format flag bits are the only ones tested. A depth, cube-map or volume
// bit refuses the file. FOURCC or RGB chooses the decoder. ALPHAPIXELS decides whether the alpha
// mask is read at all.
const uint32_t DDSD_DEPTH = 0x00800000;
const uint32_t DDPF_ALPHAPIXELS = 0x00000001;
const uint32_t DDPF_FOURCC = 0x00000004;
const uint32_t DDPF_RGB = 0x00000040;
const uint32_t DDSCAPS2_CUBEMAP = 0x00000200;
const uint32_t DDSCAPS2_VOLUME = 0x00200000;

// Little-endian whatever the machine's order, as the file's fields are; byte reads also need no
// alignment.
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Returned as 32 bits so it can be or-ed into a wider value: 16-bit pixels, the low two bytes of
// 24-bit pixels, and 565 colours.
uint32_t Read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// One channel of a masked pixel: its bits, scaled to 0..255 with rounding (through a table for
// channels of up to 8 bits).
class Channel {
public:
    // The shift moves the mask's lowest set bit to bit 0, and max_ is the shifted mask. For
    // 0x07e0: shift 5, max 63, and field value 32 scales to (32 * 255 + 31) / 63 = 130. A zero
    // mask leaves max_ at 0, so the channel is absent and reads as 0.
    explicit Channel(uint32_t mask) : shift_(0), max_(0) {
        if (mask == 0) return;
        while ((mask & 1u) == 0) {
            mask >>= 1;
            ++shift_;
        }
        max_ = mask;
        if (max_ <= 255) {
            for (uint32_t v = 0; v <= max_; ++v) table_[v] = uint8_t((v * 255 + max_ / 2) / max_);
        }
    }
    bool present() const { return max_ != 0; }
    uint32_t Of(uint32_t pixel) const {
        if (max_ == 0) return 0;
        uint32_t v = (pixel >> shift_) & max_;
        if (max_ <= 255) return table_[v];
        // Channels wider than 8 bits skip the table, and the product is taken in 64 bits because v
        // * 255 can exceed 32 bits.
        return uint32_t((uint64_t(v) * 255 + max_ / 2) / max_);
    }

private:
    int shift_;
    uint32_t max_;
    uint8_t table_[256] = {};
};

// A mask may use no bit at or above the pixel's width. At 32 bits every mask fits, and the shift
// by 32 is never evaluated.
bool MaskFits(uint32_t mask, uint32_t bits) {
    return bits >= 32 || (mask >> bits) == 0;
}

// Only an exact match of width and all four masks names a format. Anything else is D3DFMT_UNKNOWN
// and is still decoded through Channel.
D3DFORMAT NameOfMasks(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    struct Known {
        uint32_t bits, r, g, b, a;
        D3DFORMAT format;
    };
    static const Known kKnown[] = {
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, D3DFMT_A8R8G8B8},
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0, D3DFMT_X8R8G8B8},
        {32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, D3DFMT_A8B8G8R8},
        {32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0, D3DFMT_X8B8G8R8},
        {24, 0xff0000, 0x00ff00, 0x0000ff, 0, D3DFMT_R8G8B8},
        {16, 0xf800, 0x07e0, 0x001f, 0, D3DFMT_R5G6B5},
        {16, 0x7c00, 0x03e0, 0x001f, 0x8000, D3DFMT_A1R5G5B5},
        {16, 0x7c00, 0x03e0, 0x001f, 0, D3DFMT_X1R5G5B5},
        {16, 0x0f00, 0x00f0, 0x000f, 0xf000, D3DFMT_A4R4G4B4},
        {16, 0x0f00, 0x00f0, 0x000f, 0, D3DFMT_X4R4G4B4},
    };
    for (const Known& k : kKnown) {
        if (k.bits == bits && k.r == r && k.g == g && k.b == b && k.a == a) return k.format;
    }
    return D3DFMT_UNKNOWN;
}

// Pixel-format fields: flags at 4, bit count at 12, red, green and blue masks at 16 to 24, alpha
// mask at 28. dataBytes assumes rows packed with no padding, in 64 bits: 3 x 2 pixels at 24 bits
// need 3 * 3 * 2 = 18 bytes.
HRESULT CheckMasked(const uint8_t* pf, DdsHeader* header) {
    uint32_t flags = Read32(pf + 4);
    uint32_t bits = Read32(pf + 12);
    uint32_t rMask = Read32(pf + 16), gMask = Read32(pf + 20), bMask = Read32(pf + 24);
    uint32_t aMask = (flags & DDPF_ALPHAPIXELS) != 0 ? Read32(pf + 28) : 0;
    if (bits != 16 && bits != 24 && bits != 32) return D3DXERR_INVALIDDATA;
    if ((rMask | gMask | bMask) == 0) return D3DXERR_INVALIDDATA;
    for (uint32_t mask : {rMask, gMask, bMask, aMask}) {
        if (!MaskFits(mask, bits)) return D3DXERR_INVALIDDATA;
    }
    header->bits = bits;
    header->masks[0] = rMask;
    header->masks[1] = gMask;
    header->masks[2] = bMask;
    header->masks[3] = aMask;
    header->format = NameOfMasks(bits, rMask, gMask, bMask, aMask);
    header->dataBytes = uint64_t(header->width) * (bits / 8) * header->height;
    return D3D_OK;
}

// File rows are rowBytes apart with no padding, while texel rows are pitch texels apart.
void DecodeMasked(const DdsHeader& header, const uint8_t* pixels, uint32_t* texels, size_t pitch) {
    const size_t bytes = header.bits / 8;
    const size_t rowBytes = size_t(header.width) * bytes;
    if (header.format == D3DFMT_A8R8G8B8 || header.format == D3DFMT_X8R8G8B8) {
        // The texel layout itself: rows are copied (and made opaque when the file has no alpha).
        for (UINT y = 0; y < header.height; ++y) {
            uint32_t* row = texels + y * pitch;
            std::memcpy(row, pixels + y * rowBytes, rowBytes);
            if (header.format == D3DFMT_X8R8G8B8) {
                for (UINT x = 0; x < header.width; ++x) row[x] |= 0xff000000u;
            }
        }
        return;
    }
    Channel r(header.masks[0]), g(header.masks[1]), b(header.masks[2]), a(header.masks[3]);
    for (UINT y = 0; y < header.height; ++y) {
        const uint8_t* p = pixels + y * rowBytes;
        uint32_t* texel = texels + y * pitch;
        for (UINT x = 0; x < header.width; ++x, p += bytes) {
            // A 24-bit pixel is put together from its three bytes, lowest first.
            uint32_t pixel = bytes == 2 ? Read16(p) : bytes == 3 ? (Read16(p) | uint32_t(p[2]) << 16) : Read32(p);
            // Without an alpha mask the texel is opaque.
            uint32_t alpha = a.present() ? a.Of(pixel) : 255;
            *texel++ = alpha << 24 | r.Of(pixel) << 16 | g.Of(pixel) << 8 | b.Of(pixel);
        }
    }
}

// Each field's top bits are repeated into the freed low bits, so 0 stays 0 and a full field
// becomes 255: red 31 gives 248 | 7, green 63 gives 252 | 3.
uint32_t Expand565(uint32_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    r = r << 3 | r >> 2;
    g = g << 2 | g >> 4;
    b = b << 3 | b >> 2;
    return r << 16 | g << 8 | b;
}

// Per channel: (wa * a + wb * b) / (wa + wb), rounded.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    // Only the three colour bytes are mixed; callers set alpha themselves. Blue 255 against 0 at
    // weights 2 and 1 gives (510 + 1) / 3 = 170.
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        result |= ((wa * ca + wb * cb + (wa + wb) / 2) / (wa + wb)) << shift;
    }
    return result;
}

// The four colours of a DXT colour block, 0xAARRGGBB. Only DXT1 has the three-colour mode with a
// transparent fourth entry, chosen by the first colour not being greater than the second.
void ColourTable(const uint8_t* block, bool allowTransparent, uint32_t table[4]) {
    // The mode is chosen by comparing the raw 565 words, not the expanded colours. DXT3 and DXT5
    // always take the four-colour mode.
    uint32_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
    table[0] = 0xff000000 | e0;
    table[1] = 0xff000000 | e1;
    if (c0 > c1 || !allowTransparent) {
        table[2] = 0xff000000 | Mix(e0, e1, 2, 1);
        table[3] = 0xff000000 | Mix(e0, e1, 1, 2);
    } else {
        table[2] = 0xff000000 | Mix(e0, e1, 1, 1);
        table[3] = 0;
    }
}

// If the first endpoint is greater, six interpolated steps follow it. Otherwise there are four
// steps, then 0 and 255. For endpoints 255 and 0, entry 2 is (6 * 255 + 3) / 7 = 219.
void Dxt5Alphas(const uint8_t* block, uint32_t alphas[8]) {
    uint32_t a0 = block[0], a1 = block[1];
    alphas[0] = a0;
    alphas[1] = a1;
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (uint32_t i = 1; i <= 4; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

// Blocks cover 4 x 4 texels and are stored row by row. A DXT1 block is 8 bytes of colour only.
// DXT3 and DXT5 blocks put 8 bytes of alpha before 8 bytes of colour. Texel i of a block sits at
// row i / 4, column i % 4, with a 2-bit colour index.
void DecodeBlocks(const DdsHeader& header, const uint8_t* blocks, uint32_t* texels, size_t pitch) {
    const D3DFORMAT format = header.format;
    const size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    const size_t across = (header.width + 3) / 4, down = (header.height + 3) / 4;
    for (size_t by = 0; by < down; ++by) {
        for (size_t bx = 0; bx < across; ++bx) {
            const uint8_t* block = blocks + (by * across + bx) * blockBytes;
            const uint8_t* colours = format == D3DFMT_DXT1 ? block : block + 8;
            uint32_t table[4];
            ColourTable(colours, format == D3DFMT_DXT1, table);
            uint32_t indices = Read32(colours + 4);
            uint32_t alphas[8];
            uint64_t alphaBits = 0;
            if (format == D3DFMT_DXT5) {
                Dxt5Alphas(block, alphas);
                // DXT5 alpha indices are 48 bits, 3 per texel, following the two endpoint bytes.
                for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
            } else if (format == D3DFMT_DXT3) {
                // DXT3 stores each alpha directly, 4 bits per texel, in 64 bits.
                for (int i = 0; i < 8; ++i) alphaBits |= uint64_t(block[i]) << (8 * i);
            }
            for (int i = 0; i < 16; ++i) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // A block on the right or bottom edge may reach past the picture. With width 5,
                // the second block's columns 5 to 7 are dropped.
                if (x >= header.width || y >= header.height) continue;
                uint32_t texel = table[(indices >> (2 * i)) & 3];
                if (format == D3DFMT_DXT3) {
                    // Multiplying by 17 spreads 0..15 evenly onto 0..255, since 15 * 17 = 255.
                    uint32_t alpha = uint32_t((alphaBits >> (4 * i)) & 15) * 17;
                    texel = alpha << 24 | (texel & 0xffffff);
                } else if (format == D3DFMT_DXT5) {
                    texel = alphas[(alphaBits >> (3 * i)) & 7] << 24 | (texel & 0xffffff);
                }
                texels[y * pitch + x] = texel;
            }
        }
    }
}

}  // namespace

// The size check comes before any field is read, so every fixed offset read below lies within
// data.
HRESULT ReadDdsHeader(const uint8_t* data, size_t size, DdsHeader* out) {
    if (data == nullptr || size < kDdsHeaderBytes || Read32(data) != kMagic) return D3DXERR_INVALIDDATA;
    const uint8_t* header = data + 4;
    const uint8_t* pf = header + 72;
    if (Read32(header) != kHeaderSize || Read32(pf) != kPixelFormatSize) return D3DXERR_INVALIDDATA;
    uint32_t flags = Read32(header + 4);
    // Header fields: size at 0, flags at 4, height at 8 (before width at 12), mip count at 24,
    // pixel format at 72, caps2 at 108.
    uint32_t height = Read32(header + 8), width = Read32(header + 12);
    uint32_t caps2 = Read32(header + 108);
    if ((flags & DDSD_DEPTH) != 0 || (caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) != 0) {
        return D3DXERR_INVALIDDATA;  // cube maps and volumes are not textures of pictures
    }
    if (width == 0 || height == 0 || width > kMaxDdsSide || height > kMaxDdsSide) return D3DXERR_INVALIDDATA;

    DdsHeader h;
    h.width = width;
    h.height = height;
    uint32_t mips = Read32(header + 24);
    // A mip count of 0 is read as a single level.
    h.mipLevels = mips == 0 ? 1 : mips;
    uint32_t pfFlags = Read32(pf + 4);
    if ((pfFlags & DDPF_FOURCC) != 0) {
        uint32_t fourCC = Read32(pf + 8);
        if (fourCC != D3DFMT_DXT1 && fourCC != D3DFMT_DXT3 && fourCC != D3DFMT_DXT5) return D3DXERR_INVALIDDATA;
        h.format = D3DFORMAT(fourCC);
        h.compressed = true;
        // Block counts round up: a 5 x 5 DXT1 picture needs 2 * 2 blocks of 8 bytes, so 32 bytes.
        h.dataBytes = uint64_t((width + 3) / 4) * ((height + 3) / 4) * (fourCC == D3DFMT_DXT1 ? 8 : 16);
    } else if ((pfFlags & DDPF_RGB) != 0) {
        HRESULT hr = CheckMasked(pf, &h);
        if (FAILED(hr)) return hr;
    } else {
        return D3DXERR_INVALIDDATA;
    }
    *out = h;
    return D3D_OK;
}

// The caller must already have checked that bytes holds header.dataBytes, as DecodeDds does; pitch
// is counted in texels.
void DecodeDdsTopLevel(const DdsHeader& header, const uint8_t* bytes, uint32_t* texels, size_t pitch) {
    if (header.compressed) {
        DecodeBlocks(header, bytes, texels, pitch);
    } else {
        DecodeMasked(header, bytes, texels, pitch);
    }
}

HRESULT DecodeDds(const uint8_t* data, size_t size, DdsPicture* out) {
    DdsHeader header;
    HRESULT hr = ReadDdsHeader(data, size, &header);
    if (FAILED(hr)) return hr;
    // The subtraction cannot wrap, because a header that reads successfully means size is at least
    // kDdsHeaderBytes. Only the top level's bytes are required, since it is the only level
    // decoded, although mipLevels is passed on.
    if (size - kDdsHeaderBytes < header.dataBytes) return D3DXERR_INVALIDDATA;
    DdsPicture picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.mipLevels = header.mipLevels;
    picture.format = header.format;
    picture.texels.assign(size_t(header.width) * header.height, 0);
    // The picture's texels are packed, so the pitch is the width.
    DecodeDdsTopLevel(header, data + kDdsHeaderBytes, picture.texels.data(), header.width);
    *out = std::move(picture);
    return D3D_OK;
}

}  // namespace layer
