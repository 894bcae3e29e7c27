#include "InputManager.h"

#include <string.h>

#include "GameApp.h"
#include "SafeRelease.h"

namespace {

const DWORD COOPERATIVE_FLAGS = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

}  // namespace

InputManager::InputManager() : m_directInput(NULL), m_keyboard(NULL), m_mouse(NULL), m_listener(NULL) {
    // All keys up until the first read, which may fail.
    memset(m_previousKeys, 0, sizeof(m_previousKeys));
    memset(&m_mouseState, 0, sizeof(m_mouseState));
}

InputManager::~InputManager() {}

bool InputManager::Init() {
    HINSTANCE instance = GetModuleHandleA(NULL);
    if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, (void**)&m_directInput, NULL))) {
        return false;
    }
    HWND window = GameApp::GetInstance()->GetHWND();

    if (FAILED(m_directInput->CreateDevice(GUID_SysKeyboard, &m_keyboard, NULL))) return false;
    if (FAILED(m_keyboard->SetDataFormat(&c_dfDIKeyboard))) return false;
    if (FAILED(m_keyboard->SetCooperativeLevel(window, COOPERATIVE_FLAGS))) return false;
    m_keyboard->Acquire();
    m_keyboard->GetDeviceState(sizeof(m_previousKeys), m_previousKeys);

    if (FAILED(m_directInput->CreateDevice(GUID_SysMouse, &m_mouse, NULL))) return false;
    if (FAILED(m_mouse->SetDataFormat(&c_dfDIMouse))) return false;
    if (FAILED(m_mouse->SetCooperativeLevel(window, COOPERATIVE_FLAGS))) return false;
    m_mouse->Acquire();
    return true;
}

void InputManager::Poll() {
    if (m_keyboard == NULL || m_mouse == NULL) return;

    unsigned char keys[256];
    memset(keys, 0, sizeof(keys));
    if (FAILED(m_keyboard->GetDeviceState(sizeof(keys), keys))) {
        HRESULT result = m_keyboard->Acquire();
        while (result == DIERR_INPUTLOST) result = m_keyboard->Acquire();
        if (result != DI_OK) return;
    }

    HRESULT result = m_mouse->GetDeviceState(sizeof(DIMOUSESTATE), &m_mouseState);
    if (FAILED(result)) {
        while (result == DIERR_INPUTLOST) result = m_mouse->Acquire();
        if (result != DI_OK) return;
    }

    if (m_listener == NULL) return;

    for (int key = 0; key < 256; ++key) {
        unsigned char previous = m_previousKeys[key];
        unsigned char current = keys[key];
        if ((previous & 0x80) != 0 && current == 0) {
            m_listener->OnKey(INPUT_KEY_UP, key);
        } else if ((previous & 0x80) == 0 && (current & 0x80) != 0) {
            m_listener->OnKey(INPUT_KEY_DOWN, key);
        }
    }
    memcpy(m_previousKeys, keys, sizeof(keys));
    m_listener->OnMouse(m_mouseState);
}

void InputManager::SetListener(InputListener* listener) {
    m_listener = listener;
}

void InputManager::Release() {
    SafeRelease(m_keyboard);
    SafeRelease(m_mouse);
    SafeRelease(m_directInput);
}
