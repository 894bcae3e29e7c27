#pragma once

// Closes a dialog that its test's typing never reached, so that the test fails instead of hanging: an SDL
// timer armed before the dialog runs, with the dialog's SDL id as its parameter, which waits on for a
// dialog that is not made yet (id 0).
#include <SDL.h>

#include <atomic>

namespace testsupport {

inline Uint32 CloseTheDialogWhenDue(Uint32, void* id) {
    const Uint32 dialog = *static_cast<std::atomic<Uint32>*>(id);
    if (dialog == 0) return 1000;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = dialog;
    SDL_PushEvent(&e);
    return 0;
}

}  // namespace testsupport
