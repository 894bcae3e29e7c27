/*
 * Checks the emulated display-mode switch and message box. ChangeDisplaySettingsA refuses 16-bit
 * or oversized modes and accepts 640 x 480 at 32 bits. After the switch, a window that a Direct3D
 * 9 device presents to covers the desktop, while the captured frame stays 640 x 480 and the
 * window's middle maps to the back buffer's middle. MessageBoxA converts code page 949 text,
 * writes it to standard error and answers IDOK.
 */
#include <d3d9.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "layer/FrameCapture.h"
#include "user32/LayerWindow.h"

namespace {

// dmFields marks only width, height and depth as set; every other field stays zero.
DEVMODEA Mode(DWORD width, DWORD height, DWORD bits) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return mode;
}

TEST(DisplayMode, DevModeHasThePlatformsSize) {
    // Callers fill dmSize from this size, so it must match the platform's DEVMODEA.
    EXPECT_EQ(sizeof(DEVMODEA), 156u);
}

TEST(DisplayMode, RefusesModesItCannotShow) {
    DEVMODEA sixteen = Mode(640, 480, 16);
    // 16 bits per pixel is refused as a bad mode.
    EXPECT_EQ(ChangeDisplaySettingsA(&sixteen, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEA huge = Mode(100000, 480, 32);
    EXPECT_EQ(ChangeDisplaySettingsA(&huge, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
}

// The window covers the display once Direct3D presents to it; the back buffer stays 640 x 480.
TEST(DisplayMode, SwitchedWindowCoversTheDisplayWithTheBackBufferScaled) {
    DEVMODEA mode = Mode(640, 480, 32);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ZvDisplayModeTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND window = CreateWindowExA(0, "ZvDisplayModeTest", "ZORVANE", WS_POPUP, 0, 0, 640, 480, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(31);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                &device),
              D3D_OK);

    SDL_Window* sdl = layer::SdlWindowOf(window);
    // The window takes the desktop-fullscreen flag once a device is made on it after the switch.
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    device->Clear(0, NULL, D3DCLEAR_TARGET, 0xff282828, 1.0f, 0);
    device->Present(NULL, NULL, NULL, NULL);
    layer::FramePixels frame;
    ASSERT_TRUE(layer::ReadPresentedFrame(&frame));
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    // The bottom-right pixel carries the clear colour, so the whole 640 x 480 buffer is read back.
    EXPECT_EQ(frame.At(639, 479), 0xff282828u);

    // The window's middle shows the back buffer's middle.
    int windowWidth = 0, windowHeight = 0, left = 0, top = 0;
    SDL_GetWindowSize(sdl, &windowWidth, &windowHeight);
    SDL_GetWindowPosition(sdl, &left, &top);
    // The window's middle in screen coordinates, turned into client coordinates. These must land
    // within 2 pixels of 320,240 to allow for rounding in the scaling.
    POINT middle = {left + windowWidth / 2, top + windowHeight / 2};
    ASSERT_TRUE(ScreenToClient(window, &middle));
    EXPECT_NEAR(middle.x, 320, 2);
    EXPECT_NEAR(middle.y, 240, 2);

    device->Release();
    d3d->Release();
    layer::DestroyLayerWindow(window);
}

TEST(MessageBox, WritesToStandardErrorWithoutADisplay) {
    testing::internal::CaptureStderr();
    // "풀스크린으로 변경하지 못했습니다." and "오류~" in code page 949, as the game passes them.
    int answer = MessageBoxA(NULL, "\xC7\xAE\xBD\xBA\xC5\xA9\xB8\xB0", "\xBF\xC0\xB7\xF9~", MB_OK);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDOK);
    // The code page 949 text comes out on standard error as UTF-8.
    EXPECT_NE(written.find("오류~"), std::string::npos) << written;
    EXPECT_NE(written.find("풀스크린"), std::string::npos) << written;
}

}  // namespace
