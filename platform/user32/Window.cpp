// user32: window classes, windows and the message queue of the one game thread, on SDL2 windows and events.
#include "user32/LayerWindow.h"
#include "user32/InputMethod.h"
#include "user32/LayerIcons.h"
#include "user32/LayerX11.h"

#include <mmsystem.h>
#include <string.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

struct WindowClass {
    std::string name;
    UINT style;
    WNDPROC proc;
    HICON icon;
    HCURSOR cursor;
    HICON smallIcon;
};

struct Window {
    HWND handle;
    const WindowClass* windowClass;
    WNDPROC proc;
    HWND parent;
    int childId;
    SDL_Window* sdl;
    unsigned long xWindow;  // 0 when not on X11
    bool needsPaint;
    bool destroying;
    layer::SdlEventHook hook;
    void* hookContext;
};

std::vector<std::unique_ptr<WindowClass>> g_classes;
std::vector<std::unique_ptr<Window>> g_windows;  // in creation order
std::deque<MSG> g_posted;
bool g_quitPosted = false;
int g_quitCode = 0;
uintptr_t g_nextHandle = 1;

WindowClass* FindClass(const char* name) {
    for (auto& c : g_classes) {
        if (_stricmp(c->name.c_str(), name) == 0) return c.get();
    }
    return nullptr;
}

// Handles are numbers, never addresses, so a stale handle is simply not found.
Window* Find(HWND handle) {
    if (handle == NULL) return nullptr;
    for (auto& w : g_windows) {
        if (w->handle == handle) return w.get();
    }
    return nullptr;
}

bool IsInside(HWND window, HWND ancestor) {
    for (Window* w = Find(window); w != nullptr; w = Find(w->parent)) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

Uint32 SdlWindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
    }
}

bool CloseIsQueued(HWND window) {
    for (const MSG& m : g_posted) {
        if (m.hwnd == window && m.message == WM_CLOSE) return true;
    }
    return false;
}

void PostClose(HWND window) {
    if (window != NULL && !CloseIsQueued(window)) PostMessageA(window, WM_CLOSE, 0, 0);
}

// The game's window: the oldest top-level window that the layer does not draw itself.
HWND GameWindow() {
    for (auto& w : g_windows) {
        if (w->parent == NULL && w->hook == nullptr && !w->destroying) return w->handle;
    }
    return NULL;
}

void DestroyTree(Window* w);

// A window that another program destroyed ends as DestroyWindow would end it.
void EndWindowsGoneOutside() {
    for (bool found = true; found;) {
        found = false;
        for (auto& w : g_windows) {
            if (!w->destroying && layer::X11WindowGone(w->xWindow)) {
                DestroyTree(w.get());
                found = true;
                break;
            }
        }
    }
}

bool SetsCursor(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    const Uint8 e = event.window.event;
    return e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_ENTER;
}

void HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        // Without a window to close, the quit message itself ends the message loop.
        HWND game = GameWindow();
        if (game != NULL) {
            PostClose(game);
        } else {
            PostQuitMessage(0);
        }
        return;
    }
    Window* w = Find(layer::WindowOfSdlId(SdlWindowIdOf(event)));
    if (w == nullptr) return;
    if (SetsCursor(event)) layer::ApplyClassCursor(w->windowClass->cursor);
    if (w->hook != nullptr) {
        w->hook(w->handle, &event, w->hookContext);
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) PostClose(w->handle);
}

// The quits SDL has sent since the last pump, counted as it sends them: SDL drops an event that its
// full queue cannot take, and a signal that came while much input waited would be lost with it.
std::atomic<int> g_quitsSent{0};

int CountQuit(void*, SDL_Event* event) {
    if (event->type == SDL_QUIT) g_quitsSent++;
    return 0;
}

// SDL's event subsystem also turns SIGINT and SIGTERM into SDL_QUIT, so it is started here when no
// window has started it: a signal then ends the program also when no display could be opened. A quit
// that SDL sent but could not queue is handled once the queue has been emptied.
void PumpSdl() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && layer::InitSdl(SDL_INIT_EVENTS) != 0) return;
    SDL_Event event;
    int quitsTaken = 0;
    while (SDL_PollEvent(&event) == 1) {
        if (event.type == SDL_QUIT) ++quitsTaken;
        if (layer::FilterImeEvent(event, HandleSdlEvent)) HandleSdlEvent(event);
    }
    if (g_quitsSent.exchange(0) > quitsTaken) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        HandleSdlEvent(quit);
    }
    layer::PollIme(HandleSdlEvent);
    EndWindowsGoneOutside();
}

bool InFilter(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
    if (window != NULL && !IsInside(m.hwnd, window)) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

// Posted messages first, then the quit message once nothing else waits, as on Windows.
bool TakeMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!InFilter(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) g_posted.erase(it);
        return true;
    }
    bool quitWanted = (filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    if (g_quitPosted && quitWanted) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(g_quitCode);
        msg->time = timeGetTime();
        if (remove) g_quitPosted = false;
        return true;
    }
    return false;
}

void DestroyTree(Window* w) {
    w->destroying = true;
    HWND handle = w->handle;
    w->proc(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    for (auto& c : g_windows) {
        if (c->parent == handle && !c->destroying) children.push_back(c->handle);
    }
    for (HWND child : children) {
        Window* c = Find(child);
        if (c != nullptr) DestroyTree(c);
    }
    w = Find(handle);
    if (w == nullptr) return;
    if (w->sdl != nullptr) SDL_DestroyWindow(w->sdl);
    for (auto it = g_posted.begin(); it != g_posted.end();) {
        it = it->hwnd == handle ? g_posted.erase(it) : it + 1;
    }
    for (auto it = g_windows.begin(); it != g_windows.end(); ++it) {
        if ((*it)->handle == handle) {
            g_windows.erase(it);
            break;
        }
    }
}

SDL_Window* AnySdlWindow() {
    for (auto& w : g_windows) {
        if (w->sdl != nullptr && !w->destroying) return w->sdl;
    }
    return nullptr;
}

Uint32 SdlFlagsFor(DWORD style) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

}  // namespace

namespace layer {

SDL_Window* SdlWindowOf(HWND window) {
    Window* w = Find(window);
    return w != nullptr ? w->sdl : nullptr;
}

HWND WindowOfSdlId(Uint32 windowId) {
    if (windowId == 0) return NULL;
    for (auto& w : g_windows) {
        if (w->sdl != nullptr && SDL_GetWindowID(w->sdl) == windowId) return w->handle;
    }
    return NULL;
}

void ForgetWindows() {
    for (auto& w : g_windows) {
        if (w->sdl != nullptr) SDL_DestroyWindow(w->sdl);
    }
    g_windows.clear();
    g_classes.clear();
    g_posted.clear();
    g_quitPosted = false;
    g_quitCode = 0;
}

bool SetSdlEventHook(HWND window, SdlEventHook hook, void* context) {
    Window* w = Find(window);
    if (w == nullptr) return false;
    w->hook = hook;
    w->hookContext = hook != nullptr ? context : nullptr;
    return true;
}

bool DestroyLayerWindow(HWND window) {
    Window* w = Find(window);
    if (w == nullptr || w->destroying) return false;
    DestroyTree(w);
    return true;
}

void ApplyWindowCursor(HWND window) {
    Window* w = Find(window);
    if (w != nullptr) ApplyClassCursor(w->windowClass->cursor);
}

HWND ParentOf(HWND window) {
    Window* w = Find(window);
    return w != nullptr ? w->parent : NULL;
}

int ChildIdOf(HWND window) {
    Window* w = Find(window);
    return w != nullptr ? w->childId : 0;
}

void CountQuits() {
    SDL_DelEventWatch(CountQuit, nullptr);
    SDL_AddEventWatch(CountQuit, nullptr);
}

}  // namespace layer

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == NULL || windowClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
    if (windowClass->lpfnWndProc == NULL || windowClass->lpszClassName == NULL) return 0;
    // Only named classes; an atom given as the name is not supported.
    if (IS_INTRESOURCE(windowClass->lpszClassName) || FindClass(windowClass->lpszClassName) != nullptr) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = windowClass->lpszClassName;
    c->style = windowClass->style;
    c->proc = windowClass->lpfnWndProc;
    c->icon = windowClass->hIcon;
    c->cursor = windowClass->hCursor;
    c->smallIcon = windowClass->hIconSm;
    g_classes.push_back(std::move(c));
    return static_cast<ATOM>(0xC000 + g_classes.size() - 1);
}

// A top-level window is an SDL window whose size is the client area; a child window has none.
extern "C" HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                                       int y, int width, int height, HWND parent, HMENU menu,
                                       HINSTANCE instance, LPVOID param) {
    (void)instance;
    (void)param;
    if (className == NULL || IS_INTRESOURCE(className)) return NULL;
    const WindowClass* c = FindClass(className);
    if (c == nullptr) return NULL;
    bool child = (style & WS_CHILD) != 0;
    if (child && Find(parent) == nullptr) return NULL;

    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(g_nextHandle++ << 4);
    w->windowClass = c;
    w->proc = c->proc;
    w->parent = child ? parent : NULL;
    w->childId = child ? static_cast<int>(reinterpret_cast<intptr_t>(menu)) : 0;
    w->sdl = nullptr;
    w->xWindow = 0;
    w->needsPaint = true;
    w->destroying = false;
    w->hook = nullptr;
    w->hookContext = nullptr;
    if (!child) {
        if (!layer::EnsureVideo()) return NULL;
        int sx = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
        int sy = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
        if (width == CW_USEDEFAULT) width = 640;
        if (height == CW_USEDEFAULT || height <= 0) height = 480;
        w->sdl = SDL_CreateWindow(windowName != NULL ? windowName : "", sx, sy, width > 0 ? width : 1, height,
                                  SdlFlagsFor(style));
        if (w->sdl == nullptr) return NULL;
        w->xWindow = layer::NoteX11Window(w->sdl);
        if ((exStyle & WS_EX_TOPMOST) != 0) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
        layer::ApplyClassIcons(w->sdl, c->icon, c->smallIcon, c->cursor);
    }
    HWND handle = w->handle;
    g_windows.push_back(std::move(w));
    if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
    return handle;
}

// Returns whether the window was visible before, as on Windows.
extern "C" BOOL WINAPI ShowWindow(HWND window, int showCommand) {
    Window* w = Find(window);
    if (w == nullptr || w->sdl == nullptr) return FALSE;
    bool wasVisible = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(w->sdl);
    } else {
        SDL_ShowWindow(w->sdl);
        if (!wasVisible) w->needsPaint = true;
    }
    return wasVisible ? TRUE : FALSE;
}

// Sends WM_PAINT when the window has not been painted since it was made or shown.
extern "C" BOOL WINAPI UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (w == nullptr) return FALSE;
    if (w->needsPaint) {
        w->needsPaint = false;
        w->proc(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

extern "C" LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    switch (message) {
    case WM_CLOSE:
        layer::DestroyLayerWindow(window);
        return 0;
    case WM_PAINT: {
        Window* w = Find(window);
        if (w != nullptr) w->needsPaint = false;
        return 0;
    }
    default:
        return 0;
    }
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == NULL) return FALSE;
    PumpSdl();
    return TakeMessage(msg, window, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Waits for a message: on X11 for input on the X connection, elsewhere for an SDL event; with no
// SDL events to wait on it polls every millisecond.
extern "C" BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg == NULL) return -1;
    for (;;) {
        PumpSdl();
        if (TakeMessage(msg, window, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
            SDL_Delay(1);
        } else if (!layer::WaitForX11Input(AnySdlWindow(), 10)) {
            SDL_WaitEventTimeout(nullptr, 10);
        }
    }
}

// Key messages are never made from SDL input, so there is nothing to translate.
extern "C" BOOL WINAPI TranslateMessage(const MSG* msg) {
    (void)msg;
    return FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == NULL) return 0;
    Window* w = Find(msg->hwnd);
    if (w == nullptr) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

extern "C" BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != NULL && Find(window) == nullptr) return FALSE;
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    g_posted.push_back(m);
    return TRUE;
}

extern "C" void WINAPI PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}
