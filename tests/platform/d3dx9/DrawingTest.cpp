#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "LayerDevice.h"
#include "layer/Fonts.h"
#include "support/TempDir.h"

namespace {

const D3DCOLOR kClear = 0xff282828;

class Drawing : public LayerDevice {
protected:
    void Clear() { ASSERT_EQ(device_->Clear(0, NULL, D3DCLEAR_TARGET, kClear, 1.0f, 0), D3D_OK); }

    testsupport::TempDir dir_;
    D3DXMATRIX identity_ = *D3DXMatrixIdentity(&identity_);
};

TEST_F(Drawing, ClearFillsTheWholeBackBuffer) {
    Clear();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    layer::FramePixels frame = Present();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    for (uint32_t pixel : frame.argb) ASSERT_EQ(pixel, kClear);
}

TEST_F(Drawing, ScaleOneLandsTexelForPixel) {
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 15; ++i) texels.push_back(0xff000000 | (i * 16) << 16 | (255 - i * 16) << 8 | i);
    IDirect3DTexture9* texture = MakeTexture(dir_.File("t.dds"), 5, 3, texels);
    ASSERT_NE(texture, nullptr);
    Clear();
    RECT source = {1, 0, 4, 3};  // columns 1 to 3
    Draw(texture, &source, D3DXVECTOR3(84, 100, 0), identity_, 0xffffffff);
    layer::FramePixels frame = Present();
    for (int y = -1; y <= 3; ++y) {
        for (int x = -1; x <= 3; ++x) {
            bool inside = x >= 0 && x < 3 && y >= 0 && y < 3;
            uint32_t expected = inside ? texels[y * 5 + x + 1] : kClear;
            EXPECT_EQ(frame.At(84 + x, 100 + y), expected) << x << ", " << y;
        }
    }

    // Texels changed through LockRect show in the next draw.
    D3DLOCKED_RECT locked;
    RECT one = {1, 0, 2, 1};
    ASSERT_EQ(texture->LockRect(0, &locked, &one, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = 0xff123456;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    Clear();
    Draw(texture, &source, D3DXVECTOR3(84, 100, 0), identity_, 0xffffffff);
    EXPECT_EQ(Present().At(84, 100), 0xff123456u);
}

TEST_F(Drawing, ScaledRotatedTintedHalfTransparentSprite) {
    IDirect3DTexture9* texture = MakeTexture(dir_.File("white.dds"), 4, 4, std::vector<uint32_t>(16, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    Clear();
    // Scale 2 about the origin, then a quarter turn clockwise about (300, 200): the 4 x 4 texels drawn
    // at (150, 100) become 8 x 8 pixels at (300, 200) and turn to cover x 292..299, y 200..207.
    const D3DXVECTOR2 scaling(2, 2), centre(300, 200);
    D3DXMATRIX transform;
    D3DXMatrixTransformation2D(&transform, NULL, 0, &scaling, &centre, 3.14159265f / 2, NULL);
    Draw(texture, NULL, D3DXVECTOR3(150, 100, 0), transform, 0x80ff4000);
    layer::FramePixels frame = Present();

    // Texel times colour, blended over the clear colour by the colour's alpha.
    const float a = 128 / 255.0f;
    auto blend = [&](int source, int target) { return int(std::lround(source * a + target * (1 - a))); };
    const uint32_t expected = 0xff000000 | blend(255, 0x28) << 16 | blend(0x40, 0x28) << 8 | blend(0, 0x28);
    for (int y = 201; y <= 206; ++y) {
        for (int x = 293; x <= 298; ++x) EXPECT_TRUE(NearColour(frame.At(x, y), expected, 3)) << x << ", " << y;
    }
    for (auto [x, y] : {std::pair{290, 204}, {301, 204}, {296, 198}, {296, 209}, {304, 204}}) {
        EXPECT_EQ(frame.At(x, y), kClear) << x << ", " << y;
    }
}

TEST_F(Drawing, StretchedSpriteCoversItsArea) {
    IDirect3DTexture9* texture = MakeTexture(dir_.File("white.dds"), 4, 4, std::vector<uint32_t>(16, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    Clear();
    const D3DXVECTOR2 scaling(4, 2);  // not uniform: two triangles
    D3DXMATRIX transform;
    D3DXMatrixTransformation2D(&transform, NULL, 0, &scaling, NULL, 0, NULL);
    Draw(texture, NULL, D3DXVECTOR3(25, 50, 0), transform, 0xff00ff00);  // x 100..115, y 100..107
    layer::FramePixels frame = Present();
    EXPECT_EQ(frame.At(101, 101), 0xff00ff00u);
    EXPECT_EQ(frame.At(113, 105), 0xff00ff00u);
    EXPECT_EQ(frame.At(98, 104), kClear);
    EXPECT_EQ(frame.At(118, 104), kClear);
    EXPECT_EQ(frame.At(108, 110), kClear);
}

TEST_F(Drawing, SpriteCallsOutOfOrderFail) {
    IDirect3DTexture9* texture = MakeTexture(dir_.File("white.dds"), 4, 4, std::vector<uint32_t>(16, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    D3DXVECTOR3 position(0, 0, 0);
    EXPECT_EQ(sprite_->Draw(texture, NULL, NULL, &position, 0xffffffff), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Draw(NULL, NULL, NULL, &position, 0xffffffff), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3D_OK);
}

TEST_F(Drawing, KoreanTextDrawsInsideItsRectangleOnly) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device_, 12, 0, 0, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, "HYporM", &font),
              D3D_OK);
    Clear();
    const char text[] = "\xC7\xD1\xB1\xDB \x94\xEE";  // 한글 뷁 in code page 949
    RECT box = {100, 100, 140, 116};                   // narrower than the text: it is cut at x 140
    EXPECT_GT(font->DrawTextA(NULL, text, -1, &box, DT_SINGLELINE | DT_VCENTER, 0xff000000), 0);
    RECT hidden = {300, 300, 400, 316};
    font->DrawTextA(NULL, text, -1, &hidden, DT_SINGLELINE | DT_VCENTER, 0x00ffffff);  // alpha 0
    layer::FramePixels frame = Present();
    font->Release();

    int inked = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (frame.At(x, y) == kClear) continue;
            bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            ASSERT_TRUE(inside) << "ink at " << x << ", " << y;
            ++inked;
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_TRUE(layer::SavePng(frame, dir_.File("text.png").c_str()));
}

// A font's weight picks its face as every font of the layer's does: from semibold (600) up the bold one.
TEST_F(Drawing, SemiboldTextIsDrawnWithTheBoldFace) {
    auto drawn = [&](UINT weight) {
        ID3DXFont* font = nullptr;
        EXPECT_EQ(D3DXCreateFontA(device_, 16, 0, weight, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0,
                                  "HYporM", &font),
                  D3D_OK);
        if (font == nullptr) return std::vector<uint32_t>();
        Clear();
        RECT box = {10, 10, 10, 10};
        font->DrawTextA(NULL, "Catch \xC7\xD1\xB1\xDB", -1, &box, DT_NOCLIP, 0xffffffff);  // 한글
        font->Release();
        return Present().argb;
    };
    const std::vector<uint32_t> normal = drawn(FW_NORMAL);
    const std::vector<uint32_t> bold = drawn(FW_BOLD);
    ASSERT_FALSE(normal.empty());
    ASSERT_NE(normal, bold);
    EXPECT_EQ(drawn(FW_DONTCARE), normal);
    EXPECT_EQ(drawn(599), normal);
    EXPECT_EQ(drawn(600), bold);
}

// Lines are made from glyphs rendered once (or rendered whole where shaping moves a glyph) and come
// out as SDL2_ttf renders the whole line: white text on black shows each pixel's coverage.
TEST_F(Drawing, TextLinesComeOutAsTheFontRendersThem) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device_, 12, 0, 0, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, "HYporM", &font),
              D3D_OK);
    TTF_Font* reference = layer::OpenFontByCellHeight("HYporM", 12, FW_DONTCARE);
    ASSERT_NE(reference, nullptr);
    const struct {
        const char* cp949;
        const char* utf8;
    } lines[] = {
        {"Catch Count 123  ", "Catch Count 123  "},
        {"Time:12.3    FPS:60.0", "Time:12.3    FPS:60.0"},
        {"\xB1\xE8\xC3\xB6\xBC\xF6 (42)", "\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98 (42)"},  // 김철수 (42)
        {"AVAWAy", "AVAWAy"},  // kerned pairs
    };
    for (int pass = 0; pass < 2; ++pass) {  // made, then kept
        for (const auto& line : lines) {
            ASSERT_EQ(device_->Clear(0, NULL, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0), D3D_OK);
            RECT box = {10, 20, 10, 20};
            font->DrawTextA(NULL, line.cp949, -1, &box, DT_NOCLIP, 0xffffffff);
            layer::FramePixels frame = Present();
            SDL_Color white = {255, 255, 255, 255};
            SDL_Surface* whole = TTF_RenderUTF8_Blended(reference, line.utf8, white);
            ASSERT_NE(whole, nullptr);
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(whole);
            ASSERT_NE(argb, nullptr);
            int largest = 0;
            for (int y = 0; y < argb->h; ++y) {
                for (int x = 0; x < argb->w; ++x) {
                    int coverage = int(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                         y * argb->pitch)[x] >> 24);
                    largest = std::max(largest, std::abs(Channel(frame.At(10 + x, 20 + y), 16) - coverage));
                }
            }
            EXPECT_LE(largest, 1) << line.utf8;
            SDL_FreeSurface(argb);
        }
    }
    layer::CloseFont(reference);
    font->Release();
}

// A frame may draw more distinct lines than a font keeps: those it lets go while the frame's draws
// wait are still drawn as they were when drawn, each as it comes out alone.
TEST_F(Drawing, MoreLinesInAFrameThanTheFontKeepsAreAllDrawn) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device_, 12, 0, 0, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, "HYporM", &font),
              D3D_OK);
    const int kLines = 100;  // over the 64 a font keeps
    auto boxOf = [](int i) { return RECT{10 + (i / 25) * 150, 10 + (i % 25) * 18, 150 + (i / 25) * 150, 26 + (i % 25) * 18}; };
    auto draw = [&](int i) {
        const std::string text = "Line " + std::to_string(i) + " of many";
        RECT box = boxOf(i);
        EXPECT_GT(font->DrawTextA(NULL, text.c_str(), -1, &box, DT_SINGLELINE, 0xffffffff), 0);
    };
    Clear();
    for (int i = 0; i < kLines; ++i) draw(i);
    const layer::FramePixels together = Present();
    for (int i = 0; i < kLines; i += 7) {
        Clear();
        draw(i);
        const layer::FramePixels alone = Present();
        const RECT box = boxOf(i);
        int inked = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                ASSERT_EQ(together.At(x, y), alone.At(x, y)) << "line " << i << " at " << x << ", " << y;
                inked += alone.At(x, y) != kClear;
            }
        }
        EXPECT_GT(inked, 20) << "line " << i;
    }
    font->Release();
}

TEST_F(Drawing, DrawingAfterTheWindowIsGoneFailsCleanly) {
    IDirect3DTexture9* texture = MakeTexture(dir_.File("white.dds"), 4, 4, std::vector<uint32_t>(16, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    Clear();
    Draw(texture, NULL, D3DXVECTOR3(0, 0, 0), identity_, 0xffffffff);  // the texture is on the renderer
    ASSERT_TRUE(layer::DestroyLayerWindow(window_));
    window_ = nullptr;
    EXPECT_EQ(device_->Clear(0, NULL, D3DCLEAR_TARGET, kClear, 1.0f, 0), D3DERR_INVALIDCALL);
    sprite_->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXVECTOR3 position(0, 0, 0);
    EXPECT_EQ(sprite_->Draw(texture, NULL, NULL, &position, 0xffffffff), D3DERR_INVALIDCALL);
    sprite_->End();
    EXPECT_EQ(device_->Present(NULL, NULL, NULL, NULL), D3DERR_INVALIDCALL);
    layer::FramePixels frame;
    EXPECT_FALSE(layer::ReadPresentedFrame(&frame));
    // TearDown releases the texture and the device after their window: no crash, nothing leaked.
}

}  // namespace
