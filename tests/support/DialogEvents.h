#pragma once

// SDL events of a player at a dialog: keys, typed text, mouse clicks and the close box. Their window
// id is 0; the test addresses them to the dialog's window before pushing them.
#include <SDL.h>

#include <cstring>
#include <vector>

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

// Answers the dialogs that a program opens by itself (a modal dialog runs its own loop, so the test
// cannot act while it is open): when a window other than the given one is shown, the player's input
// is pushed to it.
class DialogAnswer {
public:
    DialogAnswer(Uint32 ownWindowId, std::vector<SDL_Event> input) : own_(ownWindowId), input_(input) {
        SDL_AddEventWatch(Watch, this);
    }
    ~DialogAnswer() { SDL_DelEventWatch(Watch, this); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    int Answered() const { return answered_; }

private:
    static int SDLCALL Watch(void* self, SDL_Event* event) {
        DialogAnswer* a = static_cast<DialogAnswer*>(self);
        if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
        if (event->window.windowID == a->own_ || event->window.windowID == a->last_) return 0;
        a->last_ = event->window.windowID;
        a->answered_++;
        for (SDL_Event e : a->input_) {
            e = AddressedTo(e, event->window.windowID);
            SDL_PushEvent(&e);
        }
        return 0;
    }

    Uint32 own_;
    Uint32 last_ = 0;
    std::vector<SDL_Event> input_;
    int answered_ = 0;
};

}  // namespace testsupport
