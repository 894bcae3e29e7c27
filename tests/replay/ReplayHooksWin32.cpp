// The replay's hooks on Windows: the program's own import table is patched, so that the game's calls
// of _time64, timeGetTime, GetCursorPos and DialogBoxParamA reach the replay, and the DirectInput
// devices that DirectInput8Create makes read their states from it.
#include <windows.h>

#include <dinput.h>
#include <direct.h>

#include <cstring>

#include "ReplayHooks.h"

namespace {

unsigned g_seed = 0;
DWORD g_now = 0;
replay::Input g_input;
HWND g_window = NULL;

typedef INT_PTR(WINAPI* DialogBoxParamAFn)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
typedef HRESULT(WINAPI* DirectInput8CreateFn)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);
typedef HRESULT(WINAPI* CreateDeviceFn)(IDirectInput8A*, REFGUID, LPDIRECTINPUTDEVICE8A*, LPUNKNOWN);
typedef HRESULT(WINAPI* GetDeviceStateFn)(IDirectInputDevice8A*, DWORD, LPVOID);

DialogBoxParamAFn g_realDialogBoxParamA = NULL;
DirectInput8CreateFn g_realDirectInput8Create = NULL;
CreateDeviceFn g_realCreateDevice = NULL;

// Slots in the interfaces' virtual tables, in their published order.
const int kCreateDeviceSlot = 3;     // IDirectInput8A: QueryInterface, AddRef, Release, CreateDevice
const int kGetDeviceStateSlot = 9;   // IDirectInputDevice8A: ..., Acquire, Unacquire, GetDeviceState

// Replaces every import of the function by name in this program's import table.
bool PatchImport(const char* function, void* replacement, void** original) {
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(NULL));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return false;
    bool found = false;
    const IMAGE_IMPORT_DESCRIPTOR* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; module->Name != 0; ++module) {
        const DWORD namesAt = module->OriginalFirstThunk != 0 ? module->OriginalFirstThunk : module->FirstThunk;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection);
            if (original != NULL && *original == NULL) *original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
            found = true;
        }
    }
    return found;
}

// Puts the replacement into a slot of an object's virtual table; returns what the slot held.
void* PatchSlot(void* object, int slot, void* replacement) {
    void** table = *reinterpret_cast<void***>(object);
    if (table[slot] == replacement) return NULL;
    DWORD protection = 0;
    VirtualProtect(&table[slot], sizeof(void*), PAGE_READWRITE, &protection);
    void* old = table[slot];
    table[slot] = replacement;
    VirtualProtect(&table[slot], sizeof(void*), protection, &protection);
    return old;
}

__time64_t __cdecl ReplayTime64(__time64_t* out) {
    if (out != NULL) *out = static_cast<__time64_t>(g_seed);
    return static_cast<__time64_t>(g_seed);
}

DWORD WINAPI ReplayTimeGetTime() {
    return g_now;
}

// The scripted point in client co-ordinates, handed out in screen co-ordinates as the system does.
BOOL WINAPI ReplayGetCursorPos(LPPOINT point) {
    if (point == NULL) return FALSE;
    point->x = g_input.x;
    point->y = g_input.y;
    if (g_window != NULL) ClientToScreen(g_window, point);
    return TRUE;
}

INT_PTR WINAPI ReplayDialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    return replay::RunDialog(g_realDialogBoxParamA, instance, templateName, owner, proc, param);
}

// The keyboard's 256 bytes or the mouse's DIMOUSESTATE (still axes), from the script.
HRESULT WINAPI ReplayGetDeviceState(IDirectInputDevice8A* device, DWORD size, LPVOID data) {
    (void)device;
    if (data == NULL) return DIERR_INVALIDPARAM;
    if (size == sizeof(g_input.keys)) {
        std::memcpy(data, g_input.keys, sizeof(g_input.keys));
        return DI_OK;
    }
    if (size == sizeof(DIMOUSESTATE)) {
        DIMOUSESTATE state;
        std::memset(&state, 0, sizeof(state));
        state.rgbButtons[0] = g_input.left ? 0x80 : 0;
        std::memcpy(data, &state, sizeof(state));
        return DI_OK;
    }
    return DIERR_INVALIDPARAM;
}

HRESULT WINAPI ReplayCreateDevice(IDirectInput8A* input, REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) {
    const HRESULT result = g_realCreateDevice(input, guid, device, outer);
    if (SUCCEEDED(result) && device != NULL && *device != NULL) {
        PatchSlot(*device, kGetDeviceStateSlot, reinterpret_cast<void*>(ReplayGetDeviceState));
    }
    return result;
}

HRESULT WINAPI ReplayDirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer) {
    const HRESULT result = g_realDirectInput8Create(instance, version, iid, out, outer);
    if (SUCCEEDED(result) && out != NULL && *out != NULL) {
        void* old = PatchSlot(*out, kCreateDeviceSlot, reinterpret_cast<void*>(ReplayCreateDevice));
        if (old != NULL) g_realCreateDevice = reinterpret_cast<CreateDeviceFn>(old);
    }
    return result;
}

}  // namespace

namespace replay {

std::string InstallHooks(unsigned seed) {
    g_seed = seed;
    struct Hook {
        const char* name;
        void* replacement;
        void** original;
    };
    const Hook hooks[] = {
        {"_time64", reinterpret_cast<void*>(ReplayTime64), NULL},
        {"timeGetTime", reinterpret_cast<void*>(ReplayTimeGetTime), NULL},
        {"GetCursorPos", reinterpret_cast<void*>(ReplayGetCursorPos), NULL},
        {"DialogBoxParamA", reinterpret_cast<void*>(ReplayDialogBoxParamA), reinterpret_cast<void**>(&g_realDialogBoxParamA)},
        {"DirectInput8Create", reinterpret_cast<void*>(ReplayDirectInput8Create),
         reinterpret_cast<void**>(&g_realDirectInput8Create)},
    };
    std::string missing;
    for (const Hook& hook : hooks) {
        if (!PatchImport(hook.name, hook.replacement, hook.original)) missing += std::string(missing.empty() ? "" : " ") + hook.name;
    }
    return missing;
}

void SetClock(DWORD now) {
    g_now = now;
}

void SetInput(HWND window, const Input& input) {
    g_window = window;
    g_input = input;
}

bool EnterFolder(const std::string& folder) {
    return _chdir(folder.c_str()) == 0;
}

}  // namespace replay
