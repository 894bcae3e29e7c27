#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LayerDevice.h"
#include "d3d9/Objects.h"
#include "d3dx9/ReadAhead.h"
#include "support/TempDir.h"

namespace {

class ReadAhead : public LayerDevice {
protected:
    void TearDown() override {
        layer::StopReadingAhead();
        LayerDevice::TearDown();
    }

    HRESULT Load(const std::string& name, IDirect3DTexture9** texture, UINT side = D3DX_DEFAULT) {
        *texture = reinterpret_cast<IDirect3DTexture9*>(1);  // must be reset on failure
        HRESULT hr = D3DXCreateTextureFromFileExA(device_, name.c_str(), side, side, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, NULL, NULL,
                                                  texture);
        if (SUCCEEDED(hr)) textures_.push_back(*texture);
        return hr;
    }

    // Until a change of the folder's files would show in their times, as the read-ahead asks.
    void Settle(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            struct stat st;
            if (stat(name.c_str(), &st) != 0) continue;
            for (int i = 0; i < 1000; ++i) {
                timespec now;
                clock_gettime(CLOCK_REALTIME_COARSE, &now);
                if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) break;
                usleep(1000);
            }
        }
    }

    void ReadFolderAhead(const std::vector<std::string>& names) {
        Settle(names);
        layer::ReadPicturesAhead(".");
        layer::WaitForReadAhead();
    }

    testsupport::TempDir dir_;
};

std::vector<uint8_t> Dxt1(uint32_t width, uint32_t height) {
    ddswriter::Header h;
    h.width = width;
    h.height = height;
    h.pfFlags = ddswriter::kFourCCFlag;
    h.fourCC = ddswriter::FourCC("DXT1");
    const int indices[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 3, 3, 1, 2, 1, 2};
    std::vector<uint8_t> blocks;
    for (uint32_t i = 0; i < ((width + 3) / 4) * ((height + 3) / 4); ++i) {
        std::vector<uint8_t> b = ddswriter::ColourBlock(uint16_t(0xf800 + i * 37), uint16_t(0x07e0 + i), indices);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    return ddswriter::Write(h, blocks);
}

std::vector<uint8_t> Rgb565(uint32_t width, uint32_t height) {
    ddswriter::Header h;
    h.width = width;
    h.height = height;
    h.bits = 16;
    h.masks[0] = 0xf800;
    h.masks[1] = 0x07e0;
    h.masks[2] = 0x001f;
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u >> 16);
    return ddswriter::Write(h, ddswriter::Pixels(pixels, 16));
}

// Soft edges, clear and opaque runs, as the game's pictures have.
std::vector<uint8_t> Argb(uint32_t width, uint32_t height, uint32_t seed) {
    std::vector<uint32_t> texels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t alpha = x < 3 ? 0 : x % 7 == 0 ? (x * 31 + y * 17 + seed) & 255 : 255;
            texels[size_t(y) * width + x] = alpha << 24 | ((x * 5 + seed) & 255) << 16 | ((y * 3) & 255) << 8 | seed;
        }
    }
    return ddswriter::Argb(width, height, texels);
}

// Every level's texels, premultiplied as they are drawn, and level 0's measured rows.
void ExpectSameTexels(IDirect3DTexture9* a, IDirect3DTexture9* b, const std::string& name) {
    const layer::Texture* x = static_cast<layer::Texture*>(a);
    const layer::Texture* y = static_cast<layer::Texture*>(b);
    ASSERT_EQ(x->LevelCount(), y->LevelCount()) << name;
    for (int i = 0; i < x->LevelCount(); ++i) {
        const layer::TexelLevel& l = x->Levels()[i];
        const layer::TexelLevel& m = y->Levels()[i];
        ASSERT_EQ(l.width, m.width) << name;
        ASSERT_EQ(l.height, m.height) << name;
        EXPECT_EQ(std::memcmp(l.texels, m.texels, size_t(l.width) * l.height * 4), 0) << name << " level " << i;
        EXPECT_EQ(l.bounds != nullptr, m.bounds != nullptr) << name << " level " << i;
    }
    const layer::TexelLevel& top = x->Levels()[0];
    for (int row = 0; row < top.height; ++row) {
        const layer::TexelRow& r = top.rows[row];
        const layer::TexelRow& s = y->Levels()[0].rows[row];
        EXPECT_TRUE(r.first == s.first && r.end == s.end && r.opaqueFirst == s.opaqueFirst && r.opaqueEnd == s.opaqueEnd)
            << name << " row " << row;
    }
}

// The first load of each file takes the texels read ahead, the second makes its own: the same texels,
// levels and rows.
TEST_F(ReadAhead, TexelsReadAheadAreTheTexelsOfALoadAndAreHandedOutOnce) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"soft.dds", Argb(37, 21, 5)},
        {"Wide.DDS", Argb(300, 2, 9)},
        {"blocks.dds", Dxt1(13, 10)},
        {"bits16.dds", Rgb565(6, 33)},
        {"one.dds", Argb(1, 1, 200)},
    };
    std::vector<std::string> names;
    for (const auto& f : files) {
        ASSERT_TRUE(ddswriter::WriteFile(f.name, f.bytes));
        names.push_back(f.name);
    }
    ASSERT_TRUE(ddswriter::WriteFile("notes.txt", {1, 2, 3}));
    ReadFolderAhead(names);
    EXPECT_EQ(layer::CountReadAhead().listed, 5);
    EXPECT_EQ(layer::CountReadAhead().made, 5);

    for (size_t i = 0; i < names.size(); ++i) {
        IDirect3DTexture9* ahead = nullptr;
        IDirect3DTexture9* own = nullptr;
        ASSERT_EQ(Load(names[i], &ahead), D3D_OK) << names[i];
        EXPECT_EQ(layer::CountReadAhead().taken, int(i + 1)) << names[i];
        ASSERT_EQ(Load("./" + names[i], &own), D3D_OK) << names[i];
        EXPECT_EQ(layer::CountReadAhead().taken, int(i + 1)) << names[i] << " is handed out once";
        ExpectSameTexels(ahead, own, names[i]);
    }
}

// A load asking for other sides than the default's makes its own texels and leaves those read ahead
// for a load that asks for the default.
TEST_F(ReadAhead, ALoadOfOtherSidesMakesItsOwnTexels) {
    ASSERT_TRUE(ddswriter::WriteFile("odd.dds", Argb(5, 3, 1)));
    ReadFolderAhead({"odd.dds"});
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load("odd.dds", &texture, D3DX_DEFAULT_NONPOW2), D3D_OK);
    EXPECT_EQ(static_cast<layer::Texture*>(texture)->Width(), 5u);
    EXPECT_EQ(layer::CountReadAhead().taken, 0);
    ASSERT_EQ(Load("odd.dds", &texture), D3D_OK);
    EXPECT_EQ(static_cast<layer::Texture*>(texture)->Width(), 8u);
    EXPECT_EQ(layer::CountReadAhead().taken, 1);
}

// A file changed, replaced or removed after it was read ahead loads as it is now; damaged files and
// what is not a regular file are not read ahead and fail as they always do.
TEST_F(ReadAhead, ALoadSeesTheFileAsItIsNow) {
    const std::vector<uint8_t> before = Argb(16, 8, 1), after = Argb(16, 8, 2);
    ASSERT_TRUE(ddswriter::WriteFile("rewritten.dds", before));
    ASSERT_TRUE(ddswriter::WriteFile("replaced.dds", before));
    ASSERT_TRUE(ddswriter::WriteFile("removed.dds", before));
    ASSERT_TRUE(ddswriter::WriteFile("cut.dds", std::vector<uint8_t>(before.begin(), before.end() - 1)));
    ASSERT_TRUE(ddswriter::WriteFile("empty.dds", {}));
    ASSERT_TRUE(ddswriter::WriteFile("text.dds", std::vector<uint8_t>(200, 'x')));
    ASSERT_EQ(mkfifo("pipe.dds", 0600), 0);
    ASSERT_EQ(mkdir("folder.dds", 0700), 0);
    ReadFolderAhead({"rewritten.dds", "replaced.dds", "removed.dds", "cut.dds", "empty.dds", "text.dds"});
    EXPECT_EQ(layer::CountReadAhead().made, 3);

    ASSERT_TRUE(ddswriter::WriteFile("rewritten.dds", after));
    ASSERT_TRUE(ddswriter::WriteFile("new.dds", after));
    ASSERT_EQ(std::rename("new.dds", "replaced.dds"), 0);
    ASSERT_EQ(std::remove("removed.dds"), 0);
    ASSERT_TRUE(ddswriter::WriteFile("expected.dds", after));
    IDirect3DTexture9* expected = nullptr;
    ASSERT_EQ(Load("expected.dds", &expected), D3D_OK);

    for (const char* name : {"rewritten.dds", "replaced.dds"}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(Load(name, &texture), D3D_OK) << name;
        ExpectSameTexels(texture, expected, name);
    }
    for (const char* name : {"removed.dds", "cut.dds", "empty.dds", "text.dds", "pipe.dds", "folder.dds"}) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(Load(name, &texture), D3DXERR_INVALIDDATA) << name;
        EXPECT_EQ(texture, nullptr) << name;
    }
    EXPECT_EQ(layer::CountReadAhead().taken, 0);
}

}  // namespace
