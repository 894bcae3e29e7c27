// Layer-internal view of user32's windows, for the other layer libraries (d3d9, dinput8, the dialogs).
#pragma once

#include <SDL.h>
#include <windows.h>

namespace layer {

// Initialises SDL's video (and event) subsystem once for the process; later calls only report
// whether it is up. Every layer library that needs SDL video goes through this, never SDL_Init.
// The driver that SDL_VIDEODRIVER names, or else the first of SDL's that opens a real display: never
// SDL's offscreen or dummy drivers unless they are asked for, so no program runs unseen.
bool EnsureVideo();

// SDL_InitSubSystem, for every layer library. Each start of SDL connects to the D-Bus session bus,
// and libdbus, finding none, would start one (dbus-launch, dbus-daemon) that outlives the program:
// before the first start, a session bus that cannot be found is made unreachable instead.
int InitSdl(Uint32 flags);

// Has SDL's quits counted as it sends them (once SDL's events are up; InitSdl does it), so that the
// message pump also handles one that SDL's full queue dropped.
void CountQuits();

// Why EnsureVideo failed, as one line for the player; empty while it has not failed.
const char* VideoFailure();

// Ends SDL's video, so that the next EnsureVideo starts it again under the environment of then.
void EndVideo();

// Forgets every window without a message to it (their SDL windows go), every window class, the
// posted messages and a posted quit.
void ForgetWindows();

// The SDL window behind a top-level window made by CreateWindowExA; NULL for a child window, for
// a destroyed window and for anything that is not a window.
SDL_Window* SdlWindowOf(HWND window);

// The window whose SDL window has this SDL window id (as in SDL events); NULL when none has.
HWND WindowOfSdlId(Uint32 windowId);

// A window that the layer draws itself (a dialog, say) takes the SDL events addressed to it.
// PeekMessageA and GetMessageA pump SDL's queue: every event that carries the window's SDL id
// (window, key, text, mouse events) goes to its hook, on the game's thread, from inside that call.
// A hooked window's close request goes to its hook as well and becomes no WM_CLOSE. Events of
// windows without a hook are only turned into messages where user32 knows one (a close request
// or SDL_QUIT becomes WM_CLOSE for the game's window); the rest are dropped from the queue.
// user32 is the only reader of SDL's event queue: other libraries follow input with
// SDL_AddEventWatch or SDL's state functions, never SDL_PollEvent.
typedef void (*SdlEventHook)(HWND window, const SDL_Event* event, void* context);

// Sets (or, with NULL, clears) the window's hook; false when the window does not exist.
bool SetSdlEventHook(HWND window, SdlEventHook hook, void* context);

// Destroys a window as DestroyWindow does: WM_DESTROY to it, then to its children, then the SDL
// window goes and messages posted to it are dropped. False when it is not a window.
bool DestroyLayerWindow(HWND window);

// Makes the window's class cursor SDL's cursor, as when the pointer comes over the window.
void ApplyWindowCursor(HWND window);

// The window a child window was created under (NULL for a top-level window or no window).
HWND ParentOf(HWND window);

// The id a child window was created with (its HMENU argument); 0 when none.
int ChildIdOf(HWND window);

}  // namespace layer
