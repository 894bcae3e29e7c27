#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "LayerDevice.h"
#include "d3d9/Objects.h"
#include "support/TempDir.h"

namespace {

class TextureFile : public LayerDevice {
protected:
    HRESULT Load(const std::string& path, IDirect3DTexture9** texture, D3DXIMAGE_INFO* info = NULL) {
        *texture = reinterpret_cast<IDirect3DTexture9*>(1);  // must be reset on failure
        HRESULT hr = D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                                  0, info, NULL, texture);
        if (SUCCEEDED(hr)) textures_.push_back(*texture);
        return hr;
    }

    // The header of 32-bit pixels with red, green and blue masks.
    static ddswriter::Header Rgb32(uint32_t width, uint32_t height) {
        ddswriter::Header h;
        h.width = width;
        h.height = height;
        h.masks[0] = 0xff0000;
        h.masks[1] = 0xff00;
        h.masks[2] = 0xff;
        return h;
    }

    testsupport::TempDir dir_;
};

TEST_F(TextureFile, PictureSitsAtTheTopLeftOfAPowerOfTwoTexture) {
    ddswriter::Header h;
    h.width = 5;
    h.height = 3;
    h.bits = 16;
    h.masks[0] = 0xf800;
    h.masks[1] = 0x07e0;
    h.masks[2] = 0x001f;
    std::vector<uint32_t> pixels(15, 0xf800);
    pixels[14] = 0x001f;
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("pic.dds"), ddswriter::Write(h, ddswriter::Pixels(pixels, 16))));

    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(dir_.File("pic.dds"), &texture, &info), D3D_OK);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(info.Height, 3u);
    EXPECT_EQ(info.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);

    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, NULL, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, NULL, 0), D3DERR_INVALIDCALL) << "already locked";
    for (int y = 0; y < 4; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 8; ++x) {
            uint32_t expected = x >= 5 || y >= 3 ? 0u : (x == 4 && y == 2 ? 0xff0000ffu : 0xffff0000u);
            EXPECT_EQ(row[x], expected) << x << ", " << y;
        }
    }
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
}

TEST_F(TextureFile, UnreadableFilesFailAndGiveNoTexture) {
    ddswriter::Header h = Rgb32(4, 4);
    std::vector<uint8_t> whole = ddswriter::Write(h, std::vector<uint8_t>(64, 0));
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("cut.dds"), std::vector<uint8_t>(whole.begin(), whole.end() - 10)));
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("empty.dds"), {}));
    for (const char* name : {"missing.dds", "cut.dds", "empty.dds", "."}) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_TRUE(FAILED(Load(dir_.File(name), &texture))) << name;
        EXPECT_EQ(texture, nullptr) << name;
    }
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(NULL, "x.dds", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, NULL, NULL, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

// What is not a regular file is refused at once, never waited on (a pipe opened for reading waits
// for a writer); a header that declares more data than the file holds, or a picture larger than the
// device's largest texture (4096 a side), fails before any data is read.
TEST_F(TextureFile, RefusesPipesShortFilesAndPicturesLargerThanTheDevicesLargest) {
    ASSERT_EQ(mkfifo(dir_.File("wood_back.dds").c_str(), 0600), 0);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(Load(dir_.File("wood_back.dds"), &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);

    const struct {
        const char* name;
        uint32_t width, height;
        size_t dataBytes;
        bool loads;
    } cases[] = {
        {"claims-64mb.dds", 4096, 4096, 100, false},
        {"one-short.dds", 16, 16, 16 * 16 * 4 - 1, false},
        {"widest.dds", 4096, 1, 4096 * 4, true},
        {"too-wide.dds", 4097, 1, 4097 * 4, false},
        {"too-tall.dds", 1, 8193, 8193 * 4, false},
    };
    for (const auto& c : cases) {
        ddswriter::Header h = Rgb32(c.width, c.height);
        ASSERT_TRUE(ddswriter::WriteFile(dir_.File(c.name), ddswriter::Write(h, std::vector<uint8_t>(c.dataBytes, 0x40))));
        IDirect3DTexture9* made = nullptr;
        HRESULT hr = Load(dir_.File(c.name), &made);
        EXPECT_EQ(SUCCEEDED(hr), c.loads) << c.name;
        EXPECT_EQ(made != nullptr, c.loads) << c.name;
    }
}

// A picture smaller than its power-of-two texture: its lower levels average it with the clear texels
// beyond it, so the boxes over its last column and row are partly clear and those past it all clear.
TEST_F(TextureFile, MipLevelsOfAPictureSmallerThanItsTextureFadeAtItsEdges) {
    ddswriter::Header h = Rgb32(5, 3);
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("odd.dds"),
                                     ddswriter::Write(h, ddswriter::Pixels(std::vector<uint32_t>(15, 0xffffff), 32))));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(dir_.File("odd.dds"), &texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);  // 8 x 4, 4 x 2, 2 x 1, 1 x 1
    const struct {
        UINT level;
        std::vector<uint32_t> texels;
    } levels[] = {
        {1, {0xffffffff, 0xffffffff, 0x80ffffff, 0, 0x80ffffff, 0x80ffffff, 0x40ffffff, 0}},
        {2, {0xc0ffffff, 0x30ffffff}},
        {3, {0x78ffffff}},  // a single row is its own row below
    };
    for (const auto& l : levels) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(l.level, &locked, NULL, D3DLOCK_READONLY), D3D_OK);
        for (size_t i = 0; i < l.texels.size(); ++i) {
            EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[i], l.texels[i]) << "level " << l.level << ", " << i;
        }
        ASSERT_EQ(texture->UnlockRect(l.level), D3D_OK);
    }
}

// Textures get the whole chain down to 1 x 1, each level the box average of the one above, taken
// with premultiplied alpha: a transparent texel does not darken the colour of its neighbours.
TEST_F(TextureFile, MipLevelsAreBoxFilteredWithPremultipliedAlpha) {
    ddswriter::Header h = Rgb32(4, 2);
    h.masks[3] = 0xff000000;
    h.pfFlags |= ddswriter::kAlphaPixels;
    const std::vector<uint32_t> texels = {0xff0a0000, 0xff140000, 0x80ff0000, 0x00000000,
                                          0xff320000, 0xff3c0000, 0x00000000, 0x00000000};
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("mips.dds"), ddswriter::Write(h, ddswriter::Pixels(texels, 32))));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(dir_.File("mips.dds"), &texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 3u);  // 4 x 2, 2 x 1, 1 x 1
    const struct {
        UINT level, width, height;
        std::vector<uint32_t> texels;
    } levels[] = {
        {0, 4, 2, texels},
        {1, 2, 1, {0xff230000, 0x20ff0000}},  // (10 + 20 + 50 + 60) / 4; red at a quarter of half alpha
        {2, 1, 1, {0x903c0000}},
    };
    for (const auto& l : levels) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(l.level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, l.width);
        EXPECT_EQ(desc.Height, l.height);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(l.level, &locked, NULL, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(locked.Pitch, INT(l.width * 4));
        for (size_t i = 0; i < l.texels.size(); ++i) {
            EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[i], l.texels[i]) << "level " << l.level << ", " << i;
        }
        ASSERT_EQ(texture->UnlockRect(l.level), D3D_OK);
    }
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(texture->GetLevelDesc(3, &desc), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(3, &locked, NULL, 0), D3DERR_INVALIDCALL);

    // A lock hands out straight texels and takes back what is written; reading and writing back
    // unchanged leaves the texture as it was.
    ASSERT_EQ(texture->LockRect(0, &locked, NULL, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[3] = 0x40123456;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &locked, NULL, D3DLOCK_READONLY), D3D_OK);
    const uint32_t* after = static_cast<const uint32_t*>(locked.pBits);
    EXPECT_EQ(after[0], 0xff0a0000u);
    EXPECT_EQ(after[2], 0x80ff0000u);
    EXPECT_TRUE(NearColour(after[3], 0x40123456, 2)) << std::hex << after[3];
    EXPECT_EQ(after[3] >> 24, 0x40u);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
}


// Each level of a picture wider than a few texels is the box average of the premultiplied level
// above, rounded, over whole rows and columns as over the clamped last ones.
TEST_F(TextureFile, EveryLevelOfAWidePictureIsTheRoundedBoxAverageOfTheOneAbove) {
    const uint32_t width = 45, height = 19;
    std::vector<uint32_t> texels(width * height);
    uint32_t seed = 12345;
    for (uint32_t& t : texels) {
        seed = seed * 1103515245u + 12345u;
        t = seed;
    }
    ASSERT_TRUE(ddswriter::WriteFile(dir_.File("wide.dds"), ddswriter::Argb(width, height, texels)));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(dir_.File("wide.dds"), &texture), D3D_OK);
    const layer::Texture* made = static_cast<layer::Texture*>(texture);
    ASSERT_EQ(made->LevelCount(), 7);  // 64 x 32 down to 1 x 1
    for (int i = 1; i < made->LevelCount(); ++i) {
        const layer::TexelLevel& up = made->Levels()[i - 1];
        const layer::TexelLevel& level = made->Levels()[i];
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                const int xa = std::min(2 * x, up.width - 1), xb = std::min(2 * x + 1, up.width - 1);
                const int ya = std::min(2 * y, up.height - 1), yb = std::min(2 * y + 1, up.height - 1);
                const uint32_t box[4] = {up.texels[ya * up.width + xa], up.texels[ya * up.width + xb],
                                         up.texels[yb * up.width + xa], up.texels[yb * up.width + xb]};
                uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t sum = 2;
                    for (uint32_t t : box) sum += (t >> shift) & 255;
                    expected |= (sum / 4) << shift;
                }
                ASSERT_EQ(level.texels[y * level.width + x], expected) << "level " << i << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
