#include "GraphicsDevice.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "GameApp.h"
#include "SafeRelease.h"

GraphicsDevice::GraphicsDevice() : m_pD3D(NULL), m_pDevice(NULL), m_pSprite(NULL), m_pFont(NULL), m_hMemDC(NULL) {
    memset(&m_d3dpp, 0, sizeof(m_d3dpp));
}

GraphicsDevice::~GraphicsDevice() {}

bool GraphicsDevice::Init() {
    SetFullScreen(true);
    if (!CreateDirect3D()) return false;
    if (!CreateDevice()) return false;
    if (FAILED(D3DXCreateSprite(m_pDevice, &m_pSprite))) return false;
    if (FAILED(D3DXCreateFontA(m_pDevice, 12, 0, 0, 0, FALSE, HANGUL_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, "HYporM",
                               &m_pFont))) {
        return false;
    }
    m_hMemDC = CreateCompatibleDC(NULL);
    return true;
}

void GraphicsDevice::Release() {
    if (m_hMemDC != NULL) {
        DeleteDC(m_hMemDC);
        m_hMemDC = NULL;
    }
    SafeRelease(m_pFont);
    SafeRelease(m_pSprite);
    ReleaseDirect3D();
    ReleaseDevice();
}

void GraphicsDevice::Update() {}

void GraphicsDevice::BeginFrame() {
    if (m_pDevice == NULL) return;
    m_pDevice->Clear(0, NULL, D3DCLEAR_TARGET, 0xff282828, 1.0f, 0);
    m_pDevice->BeginScene();
}

void GraphicsDevice::EndFrame() {
    if (m_pDevice == NULL) return;
    m_pDevice->EndScene();
    m_pDevice->Present(NULL, NULL, NULL, NULL);
}

// Every rectangle is a sprite batch of its own, with its own transform.
void GraphicsDevice::DrawSprite(IDirect3DTexture9* texture, const D3DXVECTOR3* position, const RECT* source,
                                D3DXMATRIX transform, D3DCOLOR color) {
    if (m_pSprite == NULL) return;
    m_pSprite->SetTransform(&transform);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    m_pSprite->Draw(texture, source, NULL, position, color);
    m_pSprite->End();
}

// The rectangle is measured in the memory DC's default font, not in the D3DX font.
void GraphicsDevice::DrawText(int x, int y, const char* text, D3DCOLOR color, int count, DWORD format) {
    if (m_pFont == NULL) return;
    int length = count == -1 ? (int)strlen(text) : count;
    SIZE siSize = {0, 0};  // stays empty if the text cannot be measured
    GetTextExtentPoint32A(m_hMemDC, text, length, &siSize);
    RECT rtRect = {x, y, x + siSize.cx + 5, y + siSize.cy};
    m_pFont->DrawTextA(NULL, text, length, &rtRect, format, color);
}

void GraphicsDevice::DrawTextFormat(int x, int y, D3DCOLOR color, const char* format, ...) {
    char strString[512];
    va_list args;
    va_start(args, format);
    _vsnprintf(strString, sizeof(strString) - 1, format, args);
    va_end(args);
    strString[sizeof(strString) - 1] = '\0';
    DrawText(x, y, strString, color, -1, DT_SINGLELINE | DT_VCENTER);
}

IDirect3DDevice9* GraphicsDevice::GetDevice() {
    return m_pDevice;
}

void GraphicsDevice::SetFullScreen(bool on) {
    if (!on) return;
    DEVMODEA dmScreenSettings;
    memset(&dmScreenSettings, 0, sizeof(dmScreenSettings));
    dmScreenSettings.dmSize = sizeof(DEVMODEA);
    dmScreenSettings.dmPelsWidth = 640;
    dmScreenSettings.dmPelsHeight = 480;
    dmScreenSettings.dmBitsPerPel = 32;
    dmScreenSettings.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    if (ChangeDisplaySettingsA(&dmScreenSettings, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        MessageBoxA(NULL, "풀스크린으로 변경하지 못했습니다.", "오류~", MB_OK);
    }
}

// 31: the SDK version the game was built for.
bool GraphicsDevice::CreateDirect3D() {
    m_pD3D = Direct3DCreate9(31);
    return m_pD3D != NULL;
}

bool GraphicsDevice::CreateDevice() {
    memset(&m_d3dpp, 0, sizeof(m_d3dpp));
    m_d3dpp.Windowed = TRUE;
    m_d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_d3dpp.hDeviceWindow = GameApp::GetInstance()->GetHWND();
    m_d3dpp.BackBufferFormat = D3DFMT_UNKNOWN;
    HRESULT hr = m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_d3dpp.hDeviceWindow,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_d3dpp, &m_pDevice);
    return SUCCEEDED(hr) && m_pDevice != NULL;
}

void GraphicsDevice::ReleaseDirect3D() {
    SafeRelease(m_pD3D);
}

void GraphicsDevice::ReleaseDevice() {
    SafeRelease(m_pDevice);
}
