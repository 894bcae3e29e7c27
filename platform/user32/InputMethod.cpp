// user32: the text input of the dialogs' edit fields through the session's input method (see
// InputMethod.h). The X key events come from SDL as window-manager events, just before SDL's own key
// and text events for the same key, which are let through or held back as the input method decides.
#include "user32/InputMethod.h"

#include "layer/WideText.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace layer {
namespace {

// SDL's text events hold at most this many bytes of UTF-8.
const size_t kSdlTextBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;

enum Verdict { NO_KEY, LET_THROUGH, HOLD_BACK };

struct Ime {
    std::unique_ptr<InputMethodClient> client;
    bool given = false;  // a test's client: kept until given back
    bool started = false;  // text input asked for
    bool on = false;       // and the input method takes it
    Uint32 window = 0;
    SDL_Rect caret = {0, 0, 0, 0};  // screen pixels, as last given to the input method
    Verdict verdict = NO_KEY;       // for SDL's events of the X key event seen last
    std::string echo;               // a composition the field took itself
};

Ime g_ime;

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The longest start of the UTF-8 text, at most max bytes, that ends on a character boundary.
size_t WholeUtf8Within(const std::string& text, size_t from, size_t max) {
    size_t n = text.size() - from < max ? text.size() - from : max;
    while (n > 0 && from + n < text.size() && (static_cast<unsigned char>(text[from + n]) & 0xC0) == 0x80) --n;
    return n;
}

void DeliverText(const std::string& text, ImeDeliver deliver) {
    for (size_t at = 0; at < text.size();) {
        size_t n = WholeUtf8Within(text, at, kSdlTextBytes);
        if (n == 0) break;
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = SDL_GetTicks();
        e.text.windowID = g_ime.window;
        std::memcpy(e.text.text, text.data() + at, n);
        deliver(e);
        at += n;
    }
}

void DeliverComposition(const std::string& text, ImeDeliver deliver) {
    SDL_Event e = {};
    e.type = SDL_TEXTEDITING;
    e.edit.timestamp = SDL_GetTicks();
    e.edit.windowID = g_ime.window;
    size_t n = WholeUtf8Within(text, 0, kSdlTextBytes);
    std::memcpy(e.edit.text, text.data(), n);
    e.edit.start = 0;
    e.edit.length = 0;
    deliver(e);
}

#if defined(SDL_VIDEO_DRIVER_X11)

SDL_Keycode KeycodeOf(unsigned long keysym) {
    switch (keysym) {
    case XK_Return: return SDLK_RETURN;
    case XK_KP_Enter: return SDLK_KP_ENTER;
    case XK_Escape: return SDLK_ESCAPE;
    case XK_Tab:
    case XK_ISO_Left_Tab: return SDLK_TAB;
    case XK_BackSpace: return SDLK_BACKSPACE;
    case XK_Delete: return SDLK_DELETE;
    case XK_Left: return SDLK_LEFT;
    case XK_Right: return SDLK_RIGHT;
    case XK_Up: return SDLK_UP;
    case XK_Down: return SDLK_DOWN;
    case XK_Home: return SDLK_HOME;
    case XK_End: return SDLK_END;
    default: break;
    }
    if (keysym >= 'A' && keysym <= 'Z') return static_cast<SDL_Keycode>(keysym - 'A' + 'a');
    if (keysym >= 0x20 && keysym <= 0x7e) return static_cast<SDL_Keycode>(keysym);
    return SDLK_UNKNOWN;
}

Uint16 ModifiersOf(unsigned int state) {
    Uint16 mod = KMOD_NONE;
    if ((state & ShiftMask) != 0) mod |= KMOD_LSHIFT;
    if ((state & ControlMask) != 0) mod |= KMOD_LCTRL;
    if ((state & Mod1Mask) != 0) mod |= KMOD_LALT;
    if ((state & LockMask) != 0) mod |= KMOD_CAPS;
    return mod;
}

// The character a keysym types, as UTF-8; empty for keys that type none.
std::string TextOf(unsigned long keysym) {
    wchar_t code[2] = {0, 0};
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        code[0] = static_cast<wchar_t>(keysym);
    } else if (keysym >= 0x1000100 && keysym <= 0x110ffff) {
        code[0] = static_cast<wchar_t>(keysym - 0x1000000);
    }
    return WideToUtf8(code);
}

// A key that the input method hands back reaches the window as the keyboard would have sent it.
void DeliverKey(const ImEvent& key, ImeDeliver deliver) {
    SDL_Event e = {};
    e.type = key.release ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = g_ime.window;
    e.key.state = key.release ? SDL_RELEASED : SDL_PRESSED;
    e.key.keysym.sym = KeycodeOf(key.keysym);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.keysym.mod = ModifiersOf(key.state);
    deliver(e);
    if (!key.release && (key.state & (ControlMask | Mod1Mask)) == 0) DeliverText(TextOf(key.keysym), deliver);
}

#else

void DeliverKey(const ImEvent& key, ImeDeliver deliver) {
    (void)key;
    (void)deliver;
}

#endif

void Deliver(const std::vector<ImEvent>& events, ImeDeliver deliver) {
    for (const ImEvent& e : events) {
        switch (e.kind) {
        case ImEvent::COMMIT:
            if (!g_ime.echo.empty() && e.text == g_ime.echo) {
                g_ime.echo.clear();
                break;
            }
            DeliverText(e.text, deliver);
            break;
        case ImEvent::PREEDIT: DeliverComposition(e.text, deliver); break;
        case ImEvent::KEY: DeliverKey(e, deliver); break;
        }
    }
}

void Discard(const std::vector<ImEvent>& events) {
    for (const ImEvent& e : events) {
        if (e.kind == ImEvent::COMMIT && e.text == g_ime.echo) g_ime.echo.clear();
    }
}

bool KeyEventOf(const SDL_Event& event, unsigned long* keysym, unsigned int* keycode, unsigned int* state,
                bool* release) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* msg = event.syswm.msg;
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return false;
    XEvent x = msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return false;
    char text[32];
    KeySym sym = NoSymbol;
    XLookupString(&x.xkey, text, sizeof(text), &sym, nullptr);
    *keysym = sym;
    *keycode = x.xkey.keycode;
    *state = x.xkey.state;
    *release = x.type == KeyRelease;
    return true;
#else
    (void)event;
    (void)keysym;
    (void)keycode;
    (void)state;
    (void)release;
    return false;
#endif
}

Uint32 WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    default: return 0;
    }
}

void SetEnvironment(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

void UseInputMethodClient(std::unique_ptr<InputMethodClient> client) {
    g_ime.client = std::move(client);
    g_ime.given = g_ime.client != nullptr;
    g_ime.started = false;
    g_ime.on = false;
    g_ime.verdict = NO_KEY;
    g_ime.echo.clear();
}

// SDL takes the D-Bus input method named by SDL_IM_MODULE or XMODIFIERS, IBus otherwise, and reads the
// IBus address from the file that IBUS_ADDRESS names: with no such file its input method support stays
// off for the rest of the process.
int InitSdlWithoutItsIme(Uint32 flags) {
    const char* names[] = {"SDL_IM_MODULE", "IBUS_ADDRESS"};
    std::string kept[2];
    bool set[2];
    for (int i = 0; i < 2; ++i) {
        const char* value = std::getenv(names[i]);
        set[i] = value != nullptr;
        kept[i] = value != nullptr ? value : "";
    }
    setenv("SDL_IM_MODULE", "none", 1);
    setenv("IBUS_ADDRESS", "/nonexistent/ibus-address", 1);
    const int result = SDL_InitSubSystem(flags);
    for (int i = 0; i < 2; ++i) SetEnvironment(names[i], set[i] ? kept[i].c_str() : nullptr);
    return result;
}

void StartImeInput(SDL_Window* window, const SDL_Rect& caret) {
    if (window == nullptr) return;
    const Uint32 id = SDL_GetWindowID(window);
    if (!g_ime.started) {
        // The session's input method is looked for each time text input begins: it may have started since.
        g_ime.started = true;
        if (g_ime.client == nullptr && !g_ime.given && OnX11()) g_ime.client = ConnectInputMethod();
    }
    if (g_ime.client == nullptr) return;
    if (!g_ime.on || g_ime.window != id) {
        std::vector<ImEvent> before;
        g_ime.client->Poll(&before);
        Discard(before);
        g_ime.on = true;
        g_ime.window = id;
        g_ime.verdict = NO_KEY;
        g_ime.echo.clear();
        g_ime.caret = SDL_Rect{0, 0, 0, 0};
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        g_ime.client->Focus(true);
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_Rect screen = {caret.x + x, caret.y + y, caret.w, caret.h};
    if (screen.x != g_ime.caret.x || screen.y != g_ime.caret.y || screen.w != g_ime.caret.w ||
        screen.h != g_ime.caret.h) {
        g_ime.caret = screen;
        g_ime.client->SetCaret(screen);
    }
}

void StopImeInput() {
    g_ime.started = false;
    if (!g_ime.on) return;
    g_ime.on = false;
    g_ime.verdict = NO_KEY;
    if (g_ime.client != nullptr) g_ime.client->Focus(false);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

void ImeCompositionTaken(const std::string& utf8) {
    if (!g_ime.on || g_ime.client == nullptr) return;
    g_ime.echo = utf8;
    g_ime.client->Reset();
}

bool FilterImeEvent(const SDL_Event& event, ImeDeliver deliver) {
    if (!g_ime.on || g_ime.client == nullptr) return true;
    if (event.type == SDL_SYSWMEVENT) {
        unsigned long keysym = 0;
        unsigned int keycode = 0;
        unsigned int state = 0;
        bool release = false;
        if (!KeyEventOf(event, &keysym, &keycode, &state, &release)) return false;
        std::vector<ImEvent> said;
        const bool taken = g_ime.client->ProcessKey(keysym, keycode, state, release, &said);
        Deliver(said, deliver);
        // Its own commit of a composition that the field took comes before its answer to the next key.
        g_ime.echo.clear();
        g_ime.verdict = taken ? HOLD_BACK : LET_THROUGH;
        return false;
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT) {
        return !(g_ime.verdict == HOLD_BACK && WindowIdOf(event) == g_ime.window);
    }
    return true;
}

void PollIme(ImeDeliver deliver) {
    if (g_ime.client == nullptr) return;
    std::vector<ImEvent> said;
    g_ime.client->Poll(&said);
    if (g_ime.on) {
        Deliver(said, deliver);
    } else {
        Discard(said);
    }
}

void EndIme() {
    g_ime = Ime();
}

}  // namespace layer
