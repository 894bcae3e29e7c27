#pragma once

// SDL events of a player at a dialog: keys, typed text, mouse clicks and the close box, for the layer's
// own tests and zvtestsupport. Their window id is 0; the test addresses them to the dialog's window
// before pushing them.
#include <SDL.h>

#include <cstring>

namespace testsupport {

inline SDL_Event DialogKey(SDL_Keycode key, bool down = true, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event DialogText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// What the input method is composing, as it shows it while the keys are typed.
inline SDL_Event DialogComposing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof(e.edit.text) - 1);
    return e;
}

inline SDL_Event DialogMouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event DialogCloseBox() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

// The event addressed to the window with this SDL id.
inline SDL_Event AddressedTo(SDL_Event e, Uint32 windowId) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: e.key.windowID = windowId; break;
    case SDL_TEXTINPUT: e.text.windowID = windowId; break;
    case SDL_TEXTEDITING: e.edit.windowID = windowId; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e.button.windowID = windowId; break;
    case SDL_WINDOWEVENT: e.window.windowID = windowId; break;
    }
    return e;
}

}  // namespace testsupport
