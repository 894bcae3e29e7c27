// dinput8: DirectInput 8's system keyboard and mouse, on the state that SDL's events leave.
#include <dinput.h>

#include "dinput8/InputState.h"
#include "ole32/ComObject.h"
#include "user32/LayerWindow.h"
#include "layer/CallLog.h"

const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const IID IID_IDirectInputDevice8A = {0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};

// The standard formats are told apart by their size; their object lists are not needed here.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 24, 2 /* DIDF_RELAXIS */, 256, 0, NULL};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 24, 2 /* DIDF_RELAXIS */, sizeof(DIMOUSESTATE), 0, NULL};

namespace {

const DWORD kExclusive = 0x1;
const DWORD kBackground = 0x8;
const HRESULT kInvalidHandle = (HRESULT)0x80070006L;  // E_HANDLE
const DWORD kVersion = 0x0800;

class Device : public layer::ComObject<IDirectInputDevice8A> {
public:
    explicit Device(bool keyboard) : keyboard_(keyboard) { layer::StartInputWatch(); }
    ~Device() override { layer::StopInputWatch(); }

    HRESULT WINAPI GetDeviceState(DWORD size, LPVOID data) override {
        layer::LogCall("input %s", keyboard_ ? "keyboard" : "mouse");
        if (data == NULL) return DIERR_INVALIDPARAM;
        if (acquired_ && Lost()) {
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (size != format_->dwDataSize) return DIERR_INVALIDPARAM;
        if (keyboard_) {
            SDL_memcpy(data, layer::KeyStates(), 256);
            return DI_OK;
        }
        DIMOUSESTATE state;
        layer::TakeMouseMotion(&state.lX, &state.lY, &state.lZ);
        layer::GetMouseButtons(state.rgbButtons);
        SDL_memcpy(data, &state, sizeof state);
        return DI_OK;
    }

    HRESULT WINAPI SetDataFormat(LPCDIDATAFORMAT format) override {
        if (acquired_) return DIERR_ACQUIRED;
        if (format != (keyboard_ ? &c_dfDIKeyboard : &c_dfDIMouse)) return DIERR_INVALIDPARAM;  // the standard one only
        format_ = format;
        return DI_OK;
    }

    // Only the non-exclusive levels are offered; exclusive use of the devices is not.
    HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) override {
        if (acquired_) return DIERR_ACQUIRED;
        const bool exclusive = (flags & kExclusive) != 0;
        const bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
        const bool foreground = (flags & DISCL_FOREGROUND) != 0;
        const bool background = (flags & kBackground) != 0;
        if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
        if (exclusive) return DIERR_UNSUPPORTED;
        if (layer::SdlWindowOf(window) == NULL) return kInvalidHandle;
        window_ = window;
        foreground_ = foreground;
        return DI_OK;
    }

    HRESULT WINAPI Acquire() override {
        if (format_ == NULL) return DIERR_INVALIDPARAM;
        if (acquired_ && !Lost()) return S_FALSE;
        acquired_ = false;
        if (foreground_ && !layer::HasForeground(layer::SdlWindowOf(window_))) return DIERR_OTHERAPPHASPRIO;
        acquired_ = true;
        lossesAtAcquire_ = layer::FocusLosses(layer::SdlWindowOf(window_));
        if (!keyboard_) layer::ClearMouseMotion();
        return DI_OK;
    }

protected:
    bool Offers(REFIID iid) const override { return iid == IID_IDirectInputDevice8A; }

private:
    // A foreground device is lost when its window has lost the focus since it was acquired.
    bool Lost() const {
        if (!foreground_) return false;
        SDL_Window* window = layer::SdlWindowOf(window_);
        return !layer::HasForeground(window) || layer::FocusLosses(window) != lossesAtAcquire_;
    }

    bool keyboard_;
    const DIDATAFORMAT* format_ = NULL;
    HWND window_ = NULL;
    bool foreground_ = false;
    bool acquired_ = false;
    unsigned lossesAtAcquire_ = 0;
};

class DirectInput : public layer::ComObject<IDirectInput8A> {
public:
    DirectInput() { layer::StartInputWatch(); }
    ~DirectInput() override { layer::StopInputWatch(); }

    HRESULT WINAPI CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override {
        if (device == NULL) return E_POINTER;
        *device = NULL;
        if (outer != NULL) return CLASS_E_NOAGGREGATION;
        if (guid == GUID_SysKeyboard) {
            *device = new Device(true);
        } else if (guid == GUID_SysMouse) {
            *device = new Device(false);
        } else {
            return DIERR_DEVICENOTREG;
        }
        return DI_OK;
    }

protected:
    bool Offers(REFIID iid) const override { return iid == IID_IDirectInput8A; }
};

}  // namespace

extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* object,
                                             LPUNKNOWN outer) {
    if (object == NULL) return E_POINTER;
    *object = NULL;
    if (instance == NULL) return DIERR_INVALIDPARAM;
    if (version < kVersion) return DIERR_OLDDIRECTINPUTVERSION;
    if (version > kVersion) return DIERR_BETADIRECTINPUTVERSION;
    if (outer != NULL) return CLASS_E_NOAGGREGATION;
    DirectInput* made = new DirectInput();
    HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
}
