// user32: the cursor position in screen and client co-ordinates, on SDL's mouse state.
#include <windows.h>

#include "layer/CallLog.h"
#include "layer/Presenting.h"
#include "user32/LayerWindow.h"

// The screen position is built from the mouse position in its window and that window's position:
// SDL_GetGlobalMouseState goes stale under X11 when another program moves the pointer.
extern "C" BOOL WINAPI GetCursorPos(LPPOINT point) {
    layer::LogCall("cursor");
    if (point == NULL) return FALSE;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr) window = SDL_GetKeyboardFocus();
    int left = 0;
    int top = 0;
    if (window != nullptr) SDL_GetWindowPosition(window, &left, &top);
    point->x = left + x;
    point->y = top + y;
    return TRUE;
}

// Client co-ordinates are back-buffer pixels: where a Direct3D device presents its frame to the
// window, window pixels are mapped back through the same fit that Present shows the frame with.
extern "C" BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    SDL_Window* sdl = layer::SdlWindowOf(window);
    if (sdl == nullptr || point == NULL) return FALSE;
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(sdl, &left, &top);
    const int x = point->x - left;
    const int y = point->y - top;
    int frameWidth = 0;
    int frameHeight = 0;
    if (!layer::PresentedFrameSize(sdl, &frameWidth, &frameHeight)) {
        point->x = x;
        point->y = y;
        return TRUE;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(sdl, &windowWidth, &windowHeight);
    const layer::FitRect fit = layer::FitFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    int frameX = 0;
    int frameY = 0;
    layer::WindowToFrame(fit, frameWidth, frameHeight, x, y, &frameX, &frameY);
    point->x = frameX;
    point->y = frameY;
    return TRUE;
}
