// Layer-internal view of the X server behind SDL's x11 video driver, for user32's windows and wait.
#pragma once

#include <SDL.h>

namespace layer {

// Once SDL's video is up on X11: X errors that name a window the layer made, after that window has
// gone (destroyed by the layer or by another program), no longer end the program; every other X
// error ends it as before. Nothing elsewhere.
void StartX11Watch();

// The X window behind an SDL window, remembered as one the layer made; 0 when not on X11.
unsigned long NoteX11Window(SDL_Window* window);

// Whether an X error has shown that the layer's X window is gone.
bool X11WindowGone(unsigned long window);

// Waits until the X connection of the window has input or the time is up; false (at once) when the
// window is not on X11.
bool WaitForX11Input(SDL_Window* window, int milliseconds);

// Whether dbus-launch has started a session bus for the X display that DISPLAY names.
bool X11SessionBusRuns();

}  // namespace layer
