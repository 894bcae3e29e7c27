#pragma once

// What the X server shows of the pointer, through XFixes (the whole-program tests link it).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace testsupport {

// How many pixels of the pointer the X server shows now; -1 when it cannot tell.
inline int VisiblePointerPixels() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return -1;
    int visible = -1;
    XFixesCursorImage* image = XFixesGetCursorImage(x);
    if (image != nullptr) {
        visible = 0;
        for (int i = 0; i < image->width * image->height; ++i) visible += ((image->pixels[i] >> 24) & 0xFF) != 0;
        XFree(image);
    }
    XCloseDisplay(x);
    return visible;
}

}  // namespace testsupport
