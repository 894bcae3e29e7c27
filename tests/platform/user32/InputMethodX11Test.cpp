// The name dialog on a real X display with an input method of the test's own in place of the session's:
// the X keys typed reach it, and what it commits, composes and hands back reaches the field in the order
// it said so, whether it hands a key back (as IBus does) or leaves it to the window after its commit (as
// fcitx5 does); a composition the field completes itself is not taken a second time; the candidates
// follow the caret.
#include <gtest/gtest.h>
#include <windows.h>

#include <X11/keysym.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "layer/Text.h"
#include "support/DialogWatchdog.h"
#include "support/Xvfb.h"
#include "user32/InputMethod.h"
#include "user32/LayerDialog.h"
#include "user32/LayerWindow.h"

namespace {

const int kName = 1000;

enum Style { HANDS_KEYS_BACK, LEAVES_KEYS_AFTER_ITS_COMMIT };

// What the test's input method saw.
struct Seen {
    int resets = 0;
    std::vector<SDL_Rect> carets;  // screen pixels
    std::string name;              // the field's text at OK, UTF-8 as typed here
    SDL_Rect field = {0, 0, 0, 0};  // the name field at OK, in the screen's pixels
};
Seen g_seen;

// Composes one syllable a key: 'a' makes 가, 'b' 나, 'c' 다; each key commits the syllable before it.
// Other keys complete the composition and go on, handed back or left to the window as the style says.
class TestInputMethod : public layer::InputMethodClient {
public:
    explicit TestInputMethod(Style style) : style_(style) {}
    const char* Name() const override { return "test"; }
    void Focus(bool) override {}
    void Reset() override {
        ++g_seen.resets;
        // As ibus-hangul does: the composition is committed on a reset, later.
        if (!composing_.empty()) later_.push_back(Commit(composing_));
        composing_.clear();
    }
    void SetCaret(const SDL_Rect& screen) override { g_seen.carets.push_back(screen); }
    bool ProcessKey(unsigned long keysym, unsigned int keycode, unsigned int state, bool release,
                    std::vector<layer::ImEvent>* events) override {
        Poll(events);
        if (release) return false;
        const char* syllable = keysym == XK_a ? "가" : keysym == XK_b ? "나" : keysym == XK_c ? "다" : nullptr;
        if (!composing_.empty()) events->push_back(Commit(composing_));
        composing_.clear();
        if (syllable != nullptr) {
            composing_ = syllable;
            events->push_back(Preedit(composing_));
            return true;
        }
        events->push_back(Preedit(""));
        if (style_ == LEAVES_KEYS_AFTER_ITS_COMMIT) return false;
        layer::ImEvent back;
        back.kind = layer::ImEvent::KEY;
        back.keysym = keysym;
        back.keycode = keycode;
        back.state = state;
        events->push_back(back);
        return true;
    }
    void Poll(std::vector<layer::ImEvent>* events) override {
        events->insert(events->end(), later_.begin(), later_.end());
        later_.clear();
    }

private:
    static layer::ImEvent Commit(const std::string& text) {
        layer::ImEvent e;
        e.kind = layer::ImEvent::COMMIT;
        e.text = text;
        return e;
    }
    static layer::ImEvent Preedit(const std::string& text) {
        layer::ImEvent e;
        e.kind = layer::ImEvent::PREEDIT;
        e.text = text;
        return e;
    }

    Style style_;
    std::string composing_;
    std::vector<layer::ImEvent> later_;
};

std::atomic<Uint32> g_dialogWindow{0};
std::string g_typing;

INT_PTR CALLBACK TypedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_dialogWindow = SDL_GetWindowID(layer::SdlWindowOf(dialog));
        // FIELD stands for a point inside the name field, in the dialog's pixels.
        SDL_Rect field = {0, 0, 0, 0};
        layer::DialogControlRect(dialog, kName, &field);
        std::string typing = g_typing;
        const size_t at = typing.find("FIELD");
        if (at != std::string::npos) {
            typing.replace(at, 5, std::to_string(field.x + field.w * 3 / 4) + " " + std::to_string(field.y + field.h / 2));
        }
        const std::string command =
            "(W=$(xdotool search --sync --onlyvisible --name 'Ranking!' | head -1); xdotool windowfocus --sync $W;"
            " sleep 0.5; " + typing +
            ") >/dev/null 2>&1 &";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "the typing could not be started";
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        char name[64];
        GetDlgItemTextA(dialog, kName, name, sizeof(name));
        g_seen.name = layer::Cp949ToUtf8(name);
        int x = 0, y = 0;
        SDL_GetWindowPosition(layer::SdlWindowOf(dialog), &x, &y);
        layer::DialogControlRect(dialog, kName, &g_seen.field);
        g_seen.field.x += x;
        g_seen.field.y += y;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

struct Case {
    Style style;
    const char* typing;  // xdotool commands: $W is the dialog, FIELD a point in its name field
    const char* name;    // what OK finds in the field
    int resets;          // how often the field completed a composition itself
    const char* title;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.title;
}

class InputMethodX11 : public testing::TestWithParam<Case> {};

TEST_P(InputMethodX11, TheFieldTakesWhatTheInputMethodSaysInItsOrder) {
    const Case c = GetParam();
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    testsupport::Xvfb x;
    if (!x.Running()) GTEST_SKIP() << "Xvfb cannot start";
    ASSERT_TRUE(layer::EnsureVideo()) << SDL_GetError();
    layer::UseInputMethodClient(std::make_unique<TestInputMethod>(c.style));
    g_seen = Seen();
    g_typing = c.typing;
    g_dialogWindow = 0;
    const SDL_TimerID watchdog = SDL_AddTimer(30000, testsupport::CloseTheDialogWhenDue, &g_dialogWindow);
    ASSERT_NE(watchdog, 0) << SDL_GetError();
    DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(131), NULL, TypedProc, 0);
    SDL_RemoveTimer(watchdog);
    EXPECT_EQ(g_seen.name, c.name);
    EXPECT_EQ(g_seen.resets, c.resets);
    // The candidates stand at the caret, in the screen's pixels: last after the text, inside the field.
    ASSERT_FALSE(g_seen.carets.empty());
    const SDL_Rect caret = g_seen.carets.back();
    const SDL_Rect& field = g_seen.field;
    EXPECT_GT(caret.x, field.x + 10) << "the caret stands after the typed text";
    EXPECT_LT(caret.x, field.x + field.w);
    EXPECT_GT(caret.h, 0);
    EXPECT_GE(caret.y, field.y);
    EXPECT_LE(caret.y + caret.h, field.y + field.h);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, InputMethodX11,
    testing::Values(
        Case{HANDS_KEYS_BACK, "xdotool key --delay 100 a b Return", "가나", 0, "EnterHandedBack"},
        Case{LEAVES_KEYS_AFTER_ITS_COMMIT, "xdotool key --delay 100 a b Return", "가나", 0, "EnterAfterTheCommit"},
        Case{HANDS_KEYS_BACK, "xdotool key --delay 100 a b space c BackSpace Return", "가나 ", 0,
             "SpaceAndBackspaceHandedBack"},
        Case{LEAVES_KEYS_AFTER_ITS_COMMIT, "xdotool key --delay 100 a b space c BackSpace Return", "가나 ", 0,
             "SpaceAndBackspaceAfterTheCommit"},
        Case{HANDS_KEYS_BACK,
             "xdotool key --delay 100 a b; sleep 0.3; xdotool mousemove --window $W FIELD click 1; sleep 0.3;"
             " xdotool key --delay 100 c Return",
             "가나다", 1, "AClickInTheFieldCompletesTheSyllableOnce"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.title); });

}  // namespace
