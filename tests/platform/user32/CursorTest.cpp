#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include <d3dx9.h>

#include <vector>

#include "support/DdsWriter.h"
#include "support/InputEvents.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"
#include "user32/LayerWindow.h"

namespace {

POINT ClientCursor(HWND window) {
    POINT point = {-1, -1};
    EXPECT_TRUE(GetCursorPos(&point));
    EXPECT_TRUE(ScreenToClient(window, &point));
    return point;
}

// A Direct3D device presenting a 640 by 480 back buffer to the window, as the game makes it.
class Presenter {
public:
    explicit Presenter(HWND window) : d3d_(Direct3DCreate9(31)) {
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        if (d3d_ != nullptr) {
            d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                               &device_);
        }
    }
    ~Presenter() {
        if (sprite_ != nullptr) sprite_->Release();
        if (texture_ != nullptr) texture_->Release();
        if (device_ != nullptr) device_->Release();
        if (d3d_ != nullptr) d3d_->Release();
    }
    bool Ready() const { return device_ != nullptr; }

    // Presents a frame whose every pixel tells where it is: red and green the low bits of x and y,
    // blue their high bits and a mark that black has not.
    void PresentWherePixelsAre() {
        if (texture_ == nullptr) {
            std::vector<uint32_t> texels;
            for (uint32_t y = 0; y < 480; ++y) {
                for (uint32_t x = 0; x < 640; ++x) texels.push_back(0xff000080u | (x & 255) << 16 | (y & 255) << 8 | (x >> 8) << 2 | (y >> 8));
            }
            ASSERT_TRUE(ddswriter::WriteFile(dir_.File("where.dds"), ddswriter::Argb(640, 480, texels)));
            ASSERT_EQ(D3DXCreateTextureFromFileExA(device_, dir_.File("where.dds").c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                   D3DX_DEFAULT, 0, NULL, NULL, &texture_),
                      D3D_OK);
            ASSERT_EQ(D3DXCreateSprite(device_, &sprite_), D3D_OK);
        }
        D3DXVECTOR3 origin(0, 0, 0);
        RECT all = {0, 0, 640, 480};
        sprite_->Begin(D3DXSPRITE_ALPHABLEND);
        sprite_->Draw(texture_, &all, NULL, &origin, 0xffffffff);
        sprite_->End();
        EXPECT_EQ(device_->Present(NULL, NULL, NULL, NULL), D3D_OK);
    }
private:
    testsupport::TempDir dir_;
    IDirect3D9* d3d_;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
};

// The frame pixel that the window shows at (x, y), from the pixel's own colour; (-1, -1) on black.
POINT ShownAt(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    EXPECT_NE(surface, nullptr);
    if (surface == nullptr) return {-2, -2};
    uint32_t pixel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
    if ((pixel & 0x80) == 0) return {-1, -1};
    return {LONG((pixel >> 16 & 255) | (pixel >> 2 & 3) << 8), LONG((pixel >> 8 & 255) | (pixel & 3) << 8)};
}

TEST(Cursor, ClientPointOfAnUnscaledWindowIsItsWindowPoint) {
    HWND window = testsupport::MakeShownWindow();
    ASSERT_NE(window, nullptr);
    SDL_WarpMouseInWindow(layer::SdlWindowOf(window), 100, 200);
    POINT point = ClientCursor(window);
    EXPECT_EQ(point.x, 100);
    EXPECT_EQ(point.y, 200);
}

// The picture of a 640 by 480 back buffer stretched over a bigger window, letterboxed if need be: the
// cursor's client point is the frame pixel that Present showed under it.
TEST(Cursor, ClientPointsAreBackBufferPixelsOfAScaledWindow) {
    HWND window = testsupport::MakeShownWindow();
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = layer::SdlWindowOf(window);
    Presenter presenter(window);
    ASSERT_TRUE(presenter.Ready());
    const struct {
        int width, height, x, y;
        LONG clientX, clientY;
    } cases[] = {
        {1280, 960, 640, 480, 320, 240},
        {1280, 960, 1279, 959, 639, 479},
        {1600, 960, 160, 0, 0, 0},      // bars of 160 pixels left and right
        {1600, 960, 1439, 959, 639, 479},
        {1000, 1000, 999, 125, 639, 0},  // bars of 125 pixels above and below
        {1000, 1000, 500, 874, 320, 479},
        {700, 500, 17, 0, 0, 0},         // 666 by 500 at (17, 0): no whole scale
        {700, 500, 682, 499, 639, 479},
        {640, 480, 10, 20, 10, 20},
    };
    for (const auto& c : cases) {
        SDL_SetWindowSize(sdl, c.width, c.height);
        presenter.PresentWherePixelsAre();
        SDL_WarpMouseInWindow(sdl, c.x, c.y);
        POINT point = ClientCursor(window);
        EXPECT_EQ(point.x, c.clientX) << c.width << "x" << c.height << " at " << c.x;
        EXPECT_EQ(point.y, c.clientY) << c.width << "x" << c.height << " at " << c.y;
        POINT shown = ShownAt(sdl, c.x, c.y);
        EXPECT_EQ(shown.x, point.x) << c.width << "x" << c.height << " at " << c.x;
        EXPECT_EQ(shown.y, point.y) << c.width << "x" << c.height << " at " << c.y;
    }
    // Over the bars the picture is black and the point lies beyond the back buffer's edges.
    SDL_SetWindowSize(sdl, 1600, 960);
    presenter.PresentWherePixelsAre();
    SDL_WarpMouseInWindow(sdl, 100, 500);
    EXPECT_LT(ClientCursor(window).x, 0);
    EXPECT_EQ(ShownAt(sdl, 100, 500).x, -1);
    EXPECT_EQ(ShownAt(sdl, 1500, 500).x, -1);
}

TEST(Cursor, RefusesMissingArguments) {
    POINT point = {1, 2};
    EXPECT_FALSE(GetCursorPos(NULL));
    EXPECT_FALSE(ScreenToClient(NULL, &point));
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
}

// Under X11 the pointer is moved by another program, and the window is not at the screen's corner.
TEST(Cursor, FollowsThePointerMovedByAnotherProgram) {
    testsupport::Xvfb display;
    if (!display.Running()) GTEST_SKIP() << "no X server could be started";
    HWND window = testsupport::MakeShownWindow("XWindow", 100, 50, 1280, 960);
    ASSERT_NE(window, nullptr);
    Presenter presenter(window);
    ASSERT_TRUE(presenter.Ready());

    const struct {
        int screenX, screenY;
        LONG clientX, clientY;
    } cases[] = {{740, 530, 320, 240}, {102, 54, 1, 2}};
    for (const auto& c : cases) {
        const std::string move = "xdotool mousemove " + std::to_string(c.screenX) + " " + std::to_string(c.screenY);
        ASSERT_EQ(std::system(move.c_str()), 0);
        POINT screen = {-1, -1};
        for (int tries = 0; tries < 200 && (screen.x != c.screenX || screen.y != c.screenY); ++tries) {
            testsupport::PumpMessages();
            SDL_Delay(10);
            GetCursorPos(&screen);
        }
        EXPECT_EQ(screen.x, c.screenX);
        EXPECT_EQ(screen.y, c.screenY);
        POINT client = ClientCursor(window);
        EXPECT_EQ(client.x, c.clientX);
        EXPECT_EQ(client.y, c.clientY);
    }
    layer::DestroyLayerWindow(window);
}

}  // namespace
