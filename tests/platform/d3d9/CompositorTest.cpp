#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d9/Compositor.h"
#include "layer/Presenting.h"
#include "platform/d3dx9/LayerDevice.h"
#include "support/TempDir.h"

namespace {

const D3DCOLOR kClear = 0xff282828;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xffRRGGBB
};

// A binary PPM (P6, 8 bits) of the tests' references.
Picture ReadPpm(const std::string& name) {
    const char* source = std::getenv("ZV_SOURCE_DIR");
    std::string path = std::string(source != nullptr ? source : ".") + "/tests/platform/d3d9/references/" + name;
    Picture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return picture;
    int maxValue = 0;
    if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maxValue) == 3 && maxValue == 255) {
        std::fgetc(file);
        for (int i = 0; i < picture.width * picture.height; ++i) {
            int r = std::fgetc(file), g = std::fgetc(file), b = std::fgetc(file);
            picture.argb.push_back(0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
        }
    }
    std::fclose(file);
    EXPECT_EQ(picture.argb.size(), size_t(picture.width) * picture.height) << path;
    return picture;
}

class Compositor : public LayerDevice {
protected:
    void TearDown() override {
        layer::SetDrawingThreads(0);
        layer::Compositor::SetVectorUnits(layer::VectorUnits::kAvx2);
        LayerDevice::TearDown();
    }
    void Clear() { ASSERT_EQ(device_->Clear(0, NULL, D3DCLEAR_TARGET, kClear, 1.0f, 0), D3D_OK); }
    // Drawn as the game draws: scaled about the frame's origin from a position of corner / scale.
    void DrawScaled(IDirect3DTexture9* texture, float scale, float cornerX, float cornerY, float angle = 0,
                    D3DCOLOR colour = 0xffffffff, const RECT* source = NULL) {
        const D3DXVECTOR2 scaling(scale, scale), centre(cornerX, cornerY);
        D3DXMATRIX transform;
        D3DXMatrixTransformation2D(&transform, NULL, 0, &scaling, &centre, angle, NULL);
        Draw(texture, source, D3DXVECTOR3(cornerX / scale, cornerY / scale, 0), transform, colour);
    }
    // The largest difference of a channel between the frame at (x, y) and the reference, and whether
    // the pixels around the reference's area are untouched.
    int LargestDifference(const layer::FramePixels& frame, const Picture& reference, int x, int y) {
        int largest = 0;
        for (int j = 0; j < reference.height; ++j) {
            for (int i = 0; i < reference.width; ++i) {
                uint32_t a = frame.At(x + i, y + j), b = reference.argb[size_t(j) * reference.width + i];
                for (int shift : {16, 8, 0}) largest = std::max(largest, std::abs(Channel(a, shift) - Channel(b, shift)));
            }
        }
        for (int i = -1; i <= reference.width; ++i) {
            EXPECT_EQ(frame.At(x + i, y - 1), kClear) << "above, " << i;
            EXPECT_EQ(frame.At(x + i, y + reference.height), kClear) << "below, " << i;
        }
        for (int j = 0; j < reference.height; ++j) {
            EXPECT_EQ(frame.At(x - 1, y + j), kClear) << "left, " << j;
            EXPECT_EQ(frame.At(x + reference.width, y + j), kClear) << "right, " << j;
        }
        return largest;
    }

    testsupport::TempDir dir_;
};

// Against ImageMagick's scaling of the same picture (references/make.sh). Halving and quartering are
// the box-filtered mip levels themselves; doubling is bilinear; 0.375 lies between two levels, where
// the sprite's filter (bilinear in each level, linear between them) differs from ImageMagick's
// triangle filter by at most the stated amount.
TEST_F(Compositor, ScaledSpritesMatchImageMagicksScaling) {
    const Picture source = ReadPpm("source.ppm");
    IDirect3DTexture9* texture = MakeTexture(dir_.File("source.dds"), 64, 64, source.argb);
    ASSERT_NE(texture, nullptr);
    const struct {
        const char* reference;
        float scale;
        int tolerance;
    } cases[] = {
        {"box-50.ppm", 0.5f, 1},
        {"box-25.ppm", 0.25f, 1},
        {"triangle-200.ppm", 2.0f, 1},
        {"triangle-37.ppm", 0.375f, 6},
    };
    for (const auto& c : cases) {
        const Picture reference = ReadPpm(c.reference);
        Clear();
        DrawScaled(texture, c.scale, 96, 96);
        layer::FramePixels frame = Present();
        EXPECT_LE(LargestDifference(frame, reference, 96, 96), c.tolerance) << c.reference;
        layer::SavePng(frame, testsupport::FramePath(std::string("scaled-") + c.reference + ".png").c_str());
    }
}

// A one-texel checkerboard drawn at 0.3 is an even grey wherever it lies, not a shimmer of black and
// white texels picked out as it moves.
TEST_F(Compositor, MinifiedSpriteIsFilteredAsItMoves) {
    std::vector<uint32_t> checks;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) checks.push_back((x + y) % 2 == 0 ? 0xffffffffu : 0xff000000u);
    }
    IDirect3DTexture9* texture = MakeTexture(dir_.File("checks.dds"), 64, 64, checks);
    ASSERT_NE(texture, nullptr);
    for (float offset : {0.0f, 0.25f, 0.5f, 0.8f}) {
        Clear();
        DrawScaled(texture, 0.3f, 100 + offset, 100 + offset / 2);
        layer::FramePixels frame = Present();
        for (int y = 102; y < 117; ++y) {
            for (int x = 102; x < 117; ++x) {
                ASSERT_TRUE(NearColour(frame.At(x, y), 0xff808080, 2)) << x << ", " << y << " at " << offset;
            }
        }
    }
}

// Transforms far outside what the game uses draw what they cover, or nothing, and never fault.
TEST_F(Compositor, ExtremeTransformsDrawCleanly) {
    IDirect3DTexture9* texture = MakeTexture(dir_.File("white.dds"), 4, 4, std::vector<uint32_t>(16, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    const float nan = std::nanf("");
    const struct {
        float m11, m12, m21, m22, m41, m42;
        bool covers;  // the whole frame
    } cases[] = {
        {1e-9f, 0, 0, 1e-9f, 0, 0, false}, {1e-4f, 0, 0, 1e-4f, 320, 240, false},
        {1e4f, 0, 0, 1e4f, -1e4f, -1e4f, true}, {1e9f, 0, 0, 1e9f, -1e9f, -1e9f, true},
        {3e4f, 2e4f, -2e4f, 3e4f, 0, -3e4f, true}, {1, 0, 0, 0, 0, 0, false},
        {nan, 0, 0, 1, 0, 0, false}, {1, 0, 0, 1, 1e30f, 0, false},
    };
    for (const auto& c : cases) {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        m._11 = c.m11;
        m._12 = c.m12;
        m._21 = c.m21;
        m._22 = c.m22;
        m._41 = c.m41;
        m._42 = c.m42;
        Clear();
        Draw(texture, NULL, D3DXVECTOR3(0, 0, 0), m, 0xffffffff);
        layer::FramePixels frame = Present();
        EXPECT_EQ(frame.At(320, 240), c.covers ? 0xffffffffu : kClear) << c.m11 << " " << c.m41;
    }
}

// A frame-sized sprite at scale 1 over an earlier one: its opaque texels replace what lay below, and
// wherever one of its texels is clear or half transparent, or its colour takes alpha away, the
// earlier sprite still shows there.
TEST_F(Compositor, FrameSizedSpriteLetsThroughWhereverItIsNotOpaque) {
    std::vector<uint32_t> sky(640 * 480, 0xff3366ccu);
    IDirect3DTexture9* opaque = MakeTexture(dir_.File("opaque.dds"), 640, 480, sky);
    sky[size_t(300) * 640 + 200] = 0;
    sky[size_t(400) * 640 + 600] = 0x80ffffffu;
    IDirect3DTexture9* holed = MakeTexture(dir_.File("holed.dds"), 640, 480, sky);
    IDirect3DTexture9* red = MakeTexture(dir_.File("red.dds"), 4, 4, std::vector<uint32_t>(16, 0xffff0000u));
    ASSERT_TRUE(opaque != nullptr && holed != nullptr && red != nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX wide = identity;  // the 4 x 4 picture over the whole frame
    wide._11 = 640 / 4.0f;
    wide._22 = 480 / 4.0f;
    const struct {
        IDirect3DTexture9* over;
        D3DCOLOR colour;
        uint32_t at200x300, at600x400, elsewhere;
    } cases[] = {
        {opaque, 0xffffffff, 0xff3366cc, 0xff3366cc, 0xff3366cc},
        {opaque, 0xff808080, 0xff1a3366, 0xff1a3366, 0xff1a3366},
        {holed, 0xffffffff, 0xffff0000, 0xffff8080, 0xff3366cc},
        {opaque, 0x80ffffff, 0xff993366, 0xff993366, 0xff993366},
    };
    for (const auto& c : cases) {
        Clear();
        Draw(red, NULL, D3DXVECTOR3(0, 0, 0), wide, 0xffffffff);
        Draw(c.over, NULL, D3DXVECTOR3(0, 0, 0), identity, c.colour);
        layer::FramePixels frame = Present();
        EXPECT_TRUE(NearColour(frame.At(200, 300), c.at200x300, 1)) << std::hex << frame.At(200, 300);
        EXPECT_TRUE(NearColour(frame.At(600, 400), c.at600x400, 1)) << std::hex << frame.At(600, 400);
        EXPECT_TRUE(NearColour(frame.At(10, 10), c.elsewhere, 1)) << std::hex << frame.At(10, 10);
    }
}

// An opaque strip as wide as the frame hides what lies under its rows only: a sprite reaching into
// the strip still shows above it, and the frame-sized sprite below shows above and below it.
TEST_F(Compositor, OpaqueStripHidesOnlyTheRowsItCovers) {
    IDirect3DTexture9* red = MakeTexture(dir_.File("red.dds"), 4, 4, std::vector<uint32_t>(16, 0xffff0000u));
    IDirect3DTexture9* green = MakeTexture(dir_.File("green.dds"), 8, 8, std::vector<uint32_t>(64, 0xff00ff00u));
    IDirect3DTexture9* strip = MakeTexture(dir_.File("strip.dds"), 640, 100, std::vector<uint32_t>(64000, 0xff0000ffu));
    ASSERT_TRUE(red != nullptr && green != nullptr && strip != nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX wide = identity;
    wide._11 = 640 / 4.0f;
    wide._22 = 480 / 4.0f;
    Clear();
    Draw(red, NULL, D3DXVECTOR3(0, 0, 0), wide, 0xffffffff);
    Draw(green, NULL, D3DXVECTOR3(100, 195, 0), identity, 0xffffffff);
    Draw(strip, NULL, D3DXVECTOR3(0, 200, 0), identity, 0xffffffff);
    layer::FramePixels frame = Present();
    EXPECT_EQ(frame.At(100, 199), 0xff00ff00u);
    EXPECT_EQ(frame.At(100, 200), 0xff0000ffu);
    EXPECT_EQ(frame.At(300, 199), 0xffff0000u);
    EXPECT_EQ(frame.At(300, 250), 0xff0000ffu);
    EXPECT_EQ(frame.At(300, 299), 0xff0000ffu);
    EXPECT_EQ(frame.At(300, 300), 0xffff0000u);
}

// Texels written through a lock are drawn, at scale 1 as scaled, also where the level was clear
// before and where it is clear now.
TEST_F(Compositor, TexelsWrittenThroughALockAreDrawn) {
    std::vector<uint32_t> texels(64 * 64, 0);
    for (int x = 0; x < 64; ++x) texels[size_t(10) * 64 + x] = 0xff00ff00u;
    IDirect3DTexture9* texture = MakeTexture(dir_.File("locked.dds"), 64, 64, texels);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, NULL, 0), D3D_OK);
    uint32_t* pixels = static_cast<uint32_t*>(locked.pBits);
    for (int x = 0; x < 64; ++x) pixels[size_t(10) * 64 + x] = 0;
    for (int x = 20; x < 30; ++x) pixels[size_t(40) * 64 + x] = 0xffffffffu;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    Clear();
    DrawScaled(texture, 1, 100, 100);
    layer::FramePixels frame = Present();
    EXPECT_EQ(frame.At(125, 140), 0xffffffffu);
    EXPECT_EQ(frame.At(119, 140), kClear);
    EXPECT_EQ(frame.At(125, 110), kClear);
}

// Frames that begin as the frames before did (the sky of every frame of the game) show what their
// texels are now: texels written through a lock since, and another picture made in place of one
// that was let go; each the same bytes as the frame drawn alone.
TEST_F(Compositor, FramesLikeTheOnesBeforeShowTexelsAsTheyAreNow) {
    const std::vector<uint32_t> green(64 * 64, 0xff00ff00u), blue(64 * 64, 0xff0000ffu);
    IDirect3DTexture9* sky = MakeTexture(dir_.File("sky.dds"), 64, 64, green);
    ASSERT_NE(sky, nullptr);
    auto frame = [&](IDirect3DTexture9* picture) {
        Clear();
        DrawScaled(sky, 1, 0, 0);
        DrawScaled(picture, 1, 200, 200);
        return Present();
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(sky).At(10, 10), 0xff00ff00u) << i;
    D3DLOCKED_RECT locked;
    ASSERT_EQ(sky->LockRect(0, &locked, NULL, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[size_t(10) * 64 + 10] = 0xffff0000u;
    ASSERT_EQ(sky->UnlockRect(0), D3D_OK);
    layer::FramePixels now = frame(sky);
    EXPECT_EQ(now.At(10, 10), 0xffff0000u);
    EXPECT_EQ(now.At(210, 210), 0xffff0000u);

    IDirect3DTexture9* first = MakeTexture(dir_.File("first.dds"), 64, 64, green);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(first).At(220, 220), 0xff00ff00u) << i;
    textures_.pop_back();
    first->Release();
    IDirect3DTexture9* second = MakeTexture(dir_.File("second.dds"), 64, 64, blue);
    ASSERT_NE(second, nullptr);
    const layer::FramePixels kept = frame(second);
    EXPECT_EQ(kept.At(220, 220), 0xff0000ffu);
    EXPECT_EQ(kept.At(10, 10), 0xffff0000u);
    layer::Compositor::SourcesChanged();  // nothing kept: the frame drawn alone
    EXPECT_TRUE(frame(second).argb == kept.argb);
}

// A clear frame of a sprite sheet drawn smaller still takes in, at its edge, the opaque frame beside
// it, where filtering between levels reaches past the frame.
TEST_F(Compositor, ClearFrameDrawnSmallerTakesInItsNeighbourAtItsEdge) {
    std::vector<uint32_t> sheet(64 * 32, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 32; x < 64; ++x) sheet[size_t(y) * 64 + x] = 0xffffffffu;
    }
    IDirect3DTexture9* texture = MakeTexture(dir_.File("sheet.dds"), 64, 32, sheet);
    ASSERT_NE(texture, nullptr);
    const RECT clearFrame = {0, 0, 32, 32};
    for (float scale : {0.3f, 0.33f}) {
        Clear();
        DrawScaled(texture, scale, 100, 100, 0, 0xffffffff, &clearFrame);
        layer::FramePixels frame = Present();
        const int lastColumn = 100 + int(32 * scale);
        int touched = 0;
        for (int y = 96; y < 116; ++y) {
            for (int x = 96; x < 116; ++x) {
                if (frame.At(x, y) == kClear) continue;
                ++touched;
                EXPECT_TRUE(x == lastColumn && y >= 100 && y <= lastColumn) << x << ", " << y << " at " << scale;
            }
        }
        EXPECT_GT(touched, 0) << scale;
    }
}

// Rotated, scaled, tinted and half-transparent sprites overlapping, blended and not, some whole and
// some cut from the texture (at its edges and inside it): the same bytes on one thread as on four,
// and with each width of the vector units (the machine's widest at most) as without them.
TEST_F(Compositor, FramesAreTheSameBytesOnAnyNumberOfThreadsAndWithEveryWidthOfVectorUnits) {
    const Picture source = ReadPpm("source.ppm");
    std::vector<uint32_t> texels = source.argb;
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = (texels[i] & 0xffffff) | uint32_t(i * 7 % 256) << 24;
    IDirect3DTexture9* texture = MakeTexture(dir_.File("alpha.dds"), 64, 64, texels);
    ASSERT_NE(texture, nullptr);
    auto drawScene = [&] {
        Clear();
        srand(5);
        for (int i = 0; i < 1500; ++i) {
            float scale = 0.1f + (rand() % 300) / 100.0f;
            D3DCOLOR colour = i % 3 == 0 ? 0xffffffff : 0x20000000u * (rand() % 8) | (rand() & 0xffffff);
            const int left = rand() % 48, top = rand() % 48;
            const RECT part = {left, top, left + 1 + rand() % (64 - left), top + 1 + rand() % (64 - top)};
            const D3DXVECTOR2 scaling(scale, scale), centre(float(rand() % 700 - 30), float(rand() % 540 - 30));
            D3DXMATRIX transform;
            D3DXMatrixTransformation2D(&transform, NULL, 0, &scaling, &centre, (rand() % 628) / 100.0f, NULL);
            sprite_->SetTransform(&transform);
            sprite_->Begin(i % 11 == 0 ? 0 : D3DXSPRITE_ALPHABLEND);
            const D3DXVECTOR3 position(centre.x / scale, centre.y / scale, 0);
            sprite_->Draw(texture, i % 2 == 0 ? NULL : &part, NULL, &position, colour);
            sprite_->End();
        }
        return Present().argb;
    };
    layer::SetDrawingThreads(1);
    layer::Compositor::SetVectorUnits(layer::VectorUnits::kNone);
    const std::vector<uint32_t> plain = drawScene();
    for (layer::VectorUnits units : {layer::VectorUnits::kSse2, layer::VectorUnits::kAvx2, layer::VectorUnits::kNone}) {
        for (int threads : {4, 3, 1}) {
            layer::SetDrawingThreads(threads);
            layer::Compositor::SetVectorUnits(units);
            EXPECT_TRUE(drawScene() == plain) << int(units) << " on " << threads << " threads";
        }
    }
}

// The threads that suit the machine are those of the process's CPU affinity, at most four, however
// many CPUs the machine itself has.
TEST(CompositorThreads, SuitableThreadsFollowTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) cpus.push_back(cpu);
    }
    for (size_t allowed : {size_t(1), size_t(2), size_t(3), size_t(5)}) {
        if (allowed > cpus.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < allowed; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
        EXPECT_EQ(layer::Compositor::SuitableThreads(), int(std::min<size_t>(allowed, 4))) << allowed << " CPUs";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(layer::Compositor::SuitableThreads(), int(std::min<size_t>(cpus.size(), 4)));
}

}  // namespace
