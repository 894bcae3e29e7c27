// Layer-internal use of icons: pictures for SDL windows and cursors.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace layer {

// The picture LoadIconA chose for an icon (its 32 by 32 image of most colours), as 32-bit ARGB
// with the mask as alpha; owned by the icon. NULL for anything that is not a loaded icon.
SDL_Surface* IconPicture(HICON icon);

// Gives a new SDL window its class's icon (the small one when there is no large one) and makes
// the class cursor, an icon picture with its hot spot at the centre, the cursor over it. A driver
// that cannot make cursors (SDL's dummy driver) keeps its own.
void ApplyClassIcons(SDL_Window* window, HICON icon, HICON smallIcon, HCURSOR cursor);

// The system's standard arrow as a class cursor, for the classes that the layer registers itself.
HCURSOR StandardArrow();

// Makes the class cursor SDL's cursor again, as Windows sets it whenever the pointer comes over
// the window (SDL's windows can be re-made under it, by a renderer, and lose it).
void ApplyClassCursor(HCURSOR cursor);

// Frees the cursors made from icons, which belong to SDL's video; they are made again when next applied.
void ForgetIconCursors();

}  // namespace layer
