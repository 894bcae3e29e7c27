// Layer-internal: the input method (IBus or fcitx5) that composes text in the dialogs' edit fields. The
// layer talks to it itself, not through SDL: it gives it the X key events, and what the input method
// commits, composes and hands back reaches the window as SDL text and key events, in the order in which
// the input method said so (a committed syllable before the key that completed it).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace layer {

// One thing an input method said.
struct ImEvent {
    enum Kind { COMMIT, PREEDIT, KEY } kind;
    std::string text;           // COMMIT, PREEDIT: UTF-8; an empty PREEDIT ends the composition
    unsigned long keysym = 0;   // KEY: a key it hands back, as an X keysym with X modifier state
    unsigned int keycode = 0;
    unsigned int state = 0;
    bool release = false;
};

// A connection to an input method server.
class InputMethodClient {
public:
    virtual ~InputMethodClient() {}
    virtual const char* Name() const = 0;
    virtual void Focus(bool in) = 0;
    // Forgets what is being composed.
    virtual void Reset() = 0;
    // The caret, in the screen's pixels, where the candidates are to show.
    virtual void SetCaret(const SDL_Rect& screen) = 0;
    // Gives the input method an X key event; true when it took the key. What it said until its answer,
    // this key's doing or not, goes to events in order.
    virtual bool ProcessKey(unsigned long keysym, unsigned int keycode, unsigned int state, bool release,
                            std::vector<ImEvent>* events) = 0;
    // What it said since (switched off, say).
    virtual void Poll(std::vector<ImEvent>* events) = 0;
};

// The servers the session runs, first the one that XMODIFIERS or SDL_IM_MODULE names; nullptr when none
// answers.
std::unique_ptr<InputMethodClient> ConnectInputMethod();

// The client of the text input from now on (a test's own); nullptr goes back to the session's servers.
void UseInputMethodClient(std::unique_ptr<InputMethodClient> client);

// SDL_InitSubSystem with SDL's own input method clients kept out of the video driver that it starts, so
// that only the layer's reaches the input method: SDL 2.26 neither acts on the keys IBus hands back nor
// keeps fcitx5's commits before the keys that made them.
int InitSdlWithoutItsIme(Uint32 flags);

// Text input on the window with the caret there (window pixels), or off. While it is on, the input
// method takes the window's keys.
void StartImeInput(SDL_Window* window, const SDL_Rect& caret);
void StopImeInput();
// The field took the composition into its text itself: the input method forgets it, and its own
// commit of the same text, when it makes one, is not taken a second time.
void ImeCompositionTaken(const std::string& utf8);

typedef void (*ImeDeliver)(const SDL_Event& event);
// Each SDL event passes here before the windows see it; the events that the input method makes
// meanwhile go to deliver first. False when the event is not to be delivered (a key it took).
bool FilterImeEvent(const SDL_Event& event, ImeDeliver deliver);
// What the input method said on its own goes to deliver.
void PollIme(ImeDeliver deliver);

// The connection closes (video ends, a test's process state is given back).
void EndIme();

}  // namespace layer
