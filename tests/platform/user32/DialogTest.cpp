/*
 * Runs the modal dialog of template 131 under scripted SDL events and checks what its procedure
 * and controls saw. The fixture makes an owner popup and points g_script at its Script.
 * ScriptedProc reads that script: at WM_INITDIALOG it pushes the script's events addressed to the
 * dialog's SDL window, and it records every WM_COMMAND until the chosen command has come endAfter
 * times, when it ends the dialog with 42. Hooks atInit and atEnd run inside the procedure while
 * the dialog still exists, so layouts, pixels and control rectangles are captured into globals
 * there and checked after Run returns.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "layer/Text.h"
#include "support/DialogEvents.h"
#include "user32/LayerDialog.h"
#include "user32/LayerWindow.h"

namespace {

// Ids of the template's controls. RecordLayout looks them up in the order group, list, name, OK,
// kCatches, and the layout test expects all five in that order.
const int kGroup = 1001;
const int kTop3 = 1002;
const int kName = 1000;
const int kCatches = 1005;

// Turns a UTF-8 literal into the code page 949 bytes that the dialog stores and returns. A failed
// conversion is reported as a test failure naming the input, and whatever out then holds is
// returned.
std::string Cp949(const char* utf8) {
    std::string out;
    EXPECT_TRUE(layer::Utf8ToCp949(utf8, std::strlen(utf8), &out)) << utf8;
    return out;
}

// Reads at most 255 bytes plus the terminator, so longer texts come back cut; the 2000-key test
// relies on this.
std::string ItemText(HWND dialog, int id) {
    char text[256];
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

// What a test dialog does: the SDL events it receives once initialised, and what it saw.
struct Script {
    // Pushed in this order at WM_INITDIALOG, after atInit has run, so atInit may replace them with
    // events built from control rectangles.
    std::vector<SDL_Event> events;
    // Returned from WM_INITDIALOG. Tests set FALSE to leave the focus, and so any caret, outside
    // the name field.
    INT_PTR initResult = TRUE;
    int endOn = IDOK;  // the command that ends the dialog
    // Counted down only by commands equal to endOn. With 2 and the commands OK, Cancel, OK, the
    // dialog ends at the second OK.
    int endAfter = 1;  // at its how-manieth time
    // Every WM_COMMAND id and its lParam, in arrival order, including those that do not end the
    // dialog.
    std::vector<int> commands;
    std::vector<HWND> commandControls;
    // Read just before EndDialog, because the controls are gone once Run returns.
    std::string nameAtEnd;
    void (*atInit)(HWND dialog) = nullptr;
    void (*atEnd)(HWND dialog) = nullptr;
};
// The only way the procedure reaches the fixture's Script, since Run passes 0 as the dialog
// parameter. SetUp sets it and TearDown clears it.
Script* g_script = nullptr;

Uint32 WindowId(HWND dialog) {
    return SDL_GetWindowID(layer::SdlWindowOf(dialog));
}

// Each pushed event is readdressed to this dialog's SDL window id so that it reaches the dialog
// and not the owner.
INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Script& s = *g_script;
    if (message == WM_INITDIALOG) {
        if (s.atInit != nullptr) s.atInit(dialog);
        for (const SDL_Event& e : s.events) {
            SDL_Event addressed = testsupport::AddressedTo(e, WindowId(dialog));
            SDL_PushEvent(&addressed);
        }
        return s.initResult;
    }
    if (message == WM_COMMAND) {
        s.commands.push_back(LOWORD(wParam));
        s.commandControls.push_back(reinterpret_cast<HWND>(lParam));
        // Short-circuit evaluation keeps other commands from counting down endAfter.
        if (LOWORD(wParam) == s.endOn && --s.endAfter == 0) {
            s.nameAtEnd = ItemText(dialog, kName);
            if (s.atEnd != nullptr) s.atEnd(dialog);
            // 42 tells the procedure's own ending apart from the 0 of a quit and the -1 of a
            // failure.
            EndDialog(dialog, 42);
        }
        return TRUE;
    }
    // FALSE leaves every other message to the dialog's default handling.
    return FALSE;
}

using testsupport::DialogCloseBox;
using testsupport::DialogComposing;
using testsupport::DialogKey;
using testsupport::DialogMouse;
using testsupport::DialogText;

// The owner only gives the dialog a parent to centre on, so every message takes the default path.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(layer::EnsureVideo());
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DialogTestOwner";
        RegisterClassExA(&wc);
        // Placed at 0,0 and 640 x 480, so a dialog centred over it should have its middle at
        // 320,240.
        owner = CreateWindowExA(0, "DialogTestOwner", "ZORVANE", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
        ASSERT_NE(owner, nullptr);
        g_script = &script;
    }
    void TearDown() override {
        g_script = nullptr;
        layer::DestroyLayerWindow(owner);
    }
    // Returns the value given to EndDialog, 0 when a quit message ends the loop, and -1 when the
    // template or the procedure is missing.
    INT_PTR Run() { return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(131), owner, ScriptedProc, 0); }

    HWND owner = NULL;
    Script script;
};

// What the dialog looked like while it was open.
struct Layout {
    HWND window = NULL;
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;
    Uint32 flags = 0;
    std::vector<int> ids;
    std::vector<std::string> texts;
    std::vector<SDL_Rect> rects;
    bool cancelExists = true;
};
Layout g_layout;

// Runs as atEnd while the dialog is still open. It first resets the global so nothing is left over
// from an earlier run, and it skips absent ids, so ids shows which controls exist.
void RecordLayout(HWND dialog) {
    Layout& l = g_layout;
    l = Layout();
    l.window = dialog;
    SDL_Window* sdl = layer::SdlWindowOf(dialog);
    l.caption = SDL_GetWindowTitle(sdl);
    SDL_GetWindowPosition(sdl, &l.x, &l.y);
    SDL_GetWindowSize(sdl, &l.w, &l.h);
    l.flags = SDL_GetWindowFlags(sdl);
    for (int id : {kGroup, kTop3, kName, IDOK, kCatches}) {
        if (GetDlgItem(dialog, id) == NULL) continue;
        l.ids.push_back(id);
        l.texts.push_back(ItemText(dialog, id));
        SDL_Rect r{};
        layer::DialogControlRect(dialog, id, &r);
        l.rects.push_back(r);
    }
    l.cancelExists = GetDlgItem(dialog, IDCANCEL) != NULL;
}

TEST_F(DialogTest, TheTemplateBecomesAWindowOfItsOwnCentredOverTheOwner) {
    script.atEnd = RecordLayout;
    script.events = {DialogKey(SDLK_RETURN)};
    EXPECT_EQ(Run(), 42);

    const Layout& l = g_layout;
    EXPECT_EQ(l.caption, "Zorvane   Ranking!");
    EXPECT_NE(layer::SdlWindowOf(owner), nullptr);
    EXPECT_NE(l.flags & SDL_WINDOW_SHOWN, 0u);
    // 194 x 78 dialog units: a base unit of 5 to 8 pixels across and 11 to 16 down.
    EXPECT_GE(l.w, 194 * 5 / 4);
    EXPECT_LE(l.w, 194 * 8 / 4);
    EXPECT_GE(l.h, 78 * 11 / 8);
    EXPECT_LE(l.h, 78 * 16 / 8);
    // Within one pixel of the owner's centre, which allows for the halving of an odd size.
    EXPECT_NEAR(l.x + l.w / 2, 320, 1);
    EXPECT_NEAR(l.y + l.h / 2, 240, 1);

    ASSERT_EQ(l.ids, (std::vector<int>{kGroup, kTop3, kName, IDOK, kCatches}));
    // The list and the name field start empty. The other texts are compared as code page 949
    // bytes.
    EXPECT_EQ(l.texts, (std::vector<std::string>{Cp949("상위 랭크!"), "", "", Cp949("확인~"), "."}));
    EXPECT_FALSE(l.cancelExists);
    // Placed as the template has them: the name field left of OK on one row, the group box around the list.
    const SDL_Rect &group = l.rects[0], &top3 = l.rects[1], &name = l.rects[2], &ok = l.rects[3];
    EXPECT_EQ(name.y, ok.y);
    EXPECT_EQ(name.h, ok.h);
    EXPECT_LT(name.x + name.w, ok.x);
    // The group box only has to overlap the list, not hold it exactly.
    EXPECT_TRUE(SDL_HasIntersection(&group, &top3));
    EXPECT_LE(ok.x + ok.w, l.w);
    EXPECT_LE(ok.y + ok.h, l.h);
    // The dialog is gone once DialogBoxParamA returns.
    EXPECT_EQ(layer::SdlWindowOf(l.window), nullptr);
    EXPECT_EQ(GetDlgItem(l.window, kName), nullptr);
}

TEST_F(DialogTest, TypedTextIsEditedAndStoredAsCodePage949) {
    // Traced: 김철수A with the caret at the end; Left twice puts it before 수; Backspace removes 철;
    // Home then Delete removes 김, leaving 수A; End, then b, then c and d, with both emojis dropped,
    // gives 수Abcd.
    script.events = {DialogText("김"),         DialogText("철수"),         DialogText("A"),       DialogKey(SDLK_LEFT),
                     DialogKey(SDLK_LEFT),     DialogKey(SDLK_BACKSPACE),  DialogKey(SDLK_HOME),  DialogKey(SDLK_DELETE),
                     DialogKey(SDLK_END),      DialogText("\xF0\x9F\x98\x80"),  // an emoji: code page 949 has none
                     DialogText("b"),          DialogText("c\xF0\x9F\x98\x80" "d"),  // the emoji alone goes
                     DialogKey(SDLK_RETURN)};
    Run();
    EXPECT_EQ(script.nameAtEnd, Cp949("수Abcd"));
    EXPECT_EQ(script.commands, std::vector<int>{IDOK});
}

// Text typed faster than the dialog takes it is drawn once all of it has been taken, not once a key,
// as the platform paints only when no input waits: a long run of keys costs no drawing of its own.
TEST_F(DialogTest, KeysTypedAllAtOnceAreDrawnOnceTheyAreTaken) {
    for (int i = 0; i < 2000; ++i) script.events.push_back(DialogText("a"));
    script.events.push_back(DialogKey(SDLK_RETURN));
    const size_t before = layer::DialogPaints();
    Run();
    // 255 is the limit of ItemText, not of the field.
    EXPECT_EQ(script.nameAtEnd, std::string(255, 'a'));  // as much as ItemText reads
    // Fewer than five paints for more than 2000 events.
    EXPECT_LT(layer::DialogPaints() - before, 5u);
}

// What the input method still composes when a command is given or the focus leaves the field goes
// into the field first; a composition that the input method commits or takes back itself does not.
struct CompositionCase {
    const char* what;
    // A builder, because the rectangles are known only once the dialog exists. It is called from
    // atInit.
    std::vector<SDL_Event> (*events)(const SDL_Rect& name, const SDL_Rect& ok);
    // The expected field text, converted with Cp949 before it is compared.
    const char* name;  // UTF-8
    std::vector<int> commands;
};

// A negative dx aims at the horizontal middle, and any other dx aims that many pixels from the
// left edge. The vertical middle is always used.
SDL_Event Click(const SDL_Rect& r, bool down, int dx = -1) {
    return DialogMouse(down, dx < 0 ? r.x + r.w / 2 : r.x + dx, r.y + r.h / 2);
}

const CompositionCase kCompositionCases[] = {
    {"Enter", [](const SDL_Rect&, const SDL_Rect&) {
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("ㅇ"), DialogComposing("이"), DialogKey(SDLK_RETURN)};
     }, "거북이", {IDOK}},
    {"a click on OK", [](const SDL_Rect&, const SDL_Rect& ok) {
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), Click(ok, true), Click(ok, false)};
     }, "거북이", {IDOK}},
    {"Tab to OK, then Space", [](const SDL_Rect&, const SDL_Rect&) {
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), DialogKey(SDLK_TAB), DialogKey(SDLK_SPACE),
                                       DialogKey(SDLK_SPACE, false)};
     }, "거북이", {IDOK}},
    {"a press on OK let go outside it, then Enter on OK", [](const SDL_Rect&, const SDL_Rect& ok) {
         // The release at 1,1 is outside OK and gives no command, so only the Enter yields IDOK.
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), Click(ok, true),
                                       DialogMouse(false, 1, 1), DialogKey(SDLK_RETURN)};
     }, "거북이", {IDOK}},
    {"Escape, then Enter", [](const SDL_Rect&, const SDL_Rect&) {
         // Escape gives IDCANCEL, yet the composition is already in the name. The dialog goes on
         // because endOn is IDOK.
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), DialogKey(SDLK_ESCAPE), DialogKey(SDLK_RETURN)};
     }, "거북이", {IDCANCEL, IDOK}},
    {"a click in the field, which puts the caret first", [](const SDL_Rect& name, const SDL_Rect&) {
         // The pending 이 is completed after ab before the click moves the caret to the start, so X
         // lands first: Xab이.
         return std::vector<SDL_Event>{DialogText("ab"), DialogComposing("이"), Click(name, true, 1), Click(name, false, 1),
                                       DialogText("X"), DialogKey(SDLK_RETURN)};
     }, "Xab이", {IDOK}},
    {"a composition the input method commits itself", [](const SDL_Rect&, const SDL_Rect&) {
         // The committed text replaces the composition and is not added twice, so the result is
         // 거북이 and not 거북이이.
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), DialogText("이"), DialogKey(SDLK_RETURN)};
     }, "거북이", {IDOK}},
    {"a composition the input method takes back", [](const SDL_Rect&, const SDL_Rect&) {
         // An empty composition withdraws the pending 이.
         return std::vector<SDL_Event>{DialogText("거북"), DialogComposing("이"), DialogComposing(""), DialogKey(SDLK_RETURN)};
     }, "거북", {IDOK}},
};
// atInit is a function pointer and cannot capture, so the current case is passed through this
// global.
const CompositionCase* g_compositionCase = nullptr;

TEST_F(DialogTest, APendingCompositionIsCompletedIntoTheFieldBeforeACommandOrAFocusMove) {
    for (const CompositionCase& c : kCompositionCases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so commands and the endAfter count do not carry over from the case
        // before.
        script = Script();
        g_compositionCase = &c;
        script.atInit = [](HWND dialog) {
            SDL_Rect name{}, ok{};
            ASSERT_TRUE(layer::DialogControlRect(dialog, kName, &name));
            ASSERT_TRUE(layer::DialogControlRect(dialog, IDOK, &ok));
            // Replaces the events before ScriptedProc pushes them, because atInit runs first.
            g_script->events = g_compositionCase->events(name, ok);
        };
        Run();
        EXPECT_EQ(script.nameAtEnd, Cp949(c.name));
        EXPECT_EQ(script.commands, c.commands);
    }
}

TEST_F(DialogTest, WithoutFocusFromInitTypingReachesNoField) {
    // Without focus in the name field, kim is lost, yet Enter still gives IDOK.
    script.initResult = FALSE;
    script.events = {DialogText("kim"), DialogKey(SDLK_RETURN)};
    Run();
    EXPECT_EQ(script.nameAtEnd, "");
    EXPECT_EQ(script.commands, std::vector<int>{IDOK});
}

TEST_F(DialogTest, EscapeAndTheCloseBoxAreCancelAndOnlyTheProcedureEndsTheDialog) {
    // Escape and the close box each give IDCANCEL without ending the dialog, because endOn is
    // IDOK. The typed x still reaches the field, and keypad Enter gives OK.
    script.events = {DialogKey(SDLK_ESCAPE), DialogCloseBox(), DialogText("x"), DialogKey(SDLK_KP_ENTER)};
    EXPECT_EQ(Run(), 42);
    EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL, IDCANCEL, IDOK}));
    EXPECT_EQ(script.nameAtEnd, "x");
}

TEST_F(DialogTest, ClickingOkIsItsCommandWhenThePressEndsOnIt) {
    script.atInit = [](HWND dialog) {
        SDL_Rect ok{};
        ASSERT_TRUE(layer::DialogControlRect(dialog, IDOK, &ok));
        int x = ok.x + ok.w / 2, y = ok.y + ok.h / 2;
        // Pressed on OK and let go outside it: nothing; then a whole click.
        g_script->events = {DialogMouse(true, x, y), DialogMouse(false, 1, 1), DialogMouse(true, x, y), DialogMouse(false, x, y)};
    };
    Run();
    EXPECT_EQ(script.commands, std::vector<int>{IDOK});
    ASSERT_EQ(script.commandControls.size(), 1u);
    // lParam carries the handle of the button that gave the command.
    EXPECT_NE(script.commandControls[0], nullptr);
}

TEST_F(DialogTest, TabMovesTheFocusToOkWhereSpacePressesIt) {
    script.endAfter = 2;
    // Traced: Tab to OK, where Space gives the first IDOK; Shift+Tab back to the name, where Space
    // does nothing; Tab to OK, where Return gives the second IDOK and ends the dialog.
    script.events = {DialogKey(SDLK_TAB), DialogKey(SDLK_SPACE), DialogKey(SDLK_SPACE, false), DialogKey(SDLK_TAB, true, KMOD_LSHIFT),
                     DialogKey(SDLK_SPACE), DialogKey(SDLK_SPACE, false), DialogKey(SDLK_TAB), DialogKey(SDLK_RETURN)};
    Run();
    // Space in the name field is no command (and, as a key, no text either).
    EXPECT_EQ(script.commands, (std::vector<int>{IDOK, IDOK}));
    EXPECT_EQ(script.nameAtEnd, "");
}

TEST_F(DialogTest, ClickingTheNameFieldPutsTheCaretThere) {
    // The focus comes only from the click, which puts the caret before a at the far left.
    script.initResult = FALSE;
    script.atInit = [](HWND dialog) {
        SDL_Rect name{};
        ASSERT_TRUE(layer::DialogControlRect(dialog, kName, &name));
        int y = name.y + name.h / 2;
        SetDlgItemTextA(dialog, kName, "abc");
        // At the far left of the field: before "a".
        g_script->events = {DialogMouse(true, name.x + 1, y), DialogMouse(false, name.x + 1, y), DialogText("X"), DialogKey(SDLK_RETURN)};
    };
    Run();
    EXPECT_EQ(script.nameAtEnd, "Xabc");
}

TEST_F(DialogTest, ItemTextsAreBoundedAndAlwaysTerminated) {
    script.atInit = [](HWND dialog) {
        std::string hangul = Cp949("가나다라마바사아자차");  // ten characters of two bytes
        EXPECT_TRUE(SetDlgItemTextA(dialog, kName, ("abcdefghijklmnopqrstuvwxy")));
        char buffer[20];
        std::memset(buffer, 'Z', sizeof(buffer));
        // 25 letters into 20 bytes: 19 copied plus the terminator.
        EXPECT_EQ(GetDlgItemTextA(dialog, kName, buffer, sizeof(buffer)), 19u);
        EXPECT_EQ(std::string(buffer), "abcdefghijklmnopqrs");

        SetDlgItemTextA(dialog, kName, ("x" + hangul).c_str());
        // x followed by nine two-byte characters is 1 + 18 = 19 bytes, which fits exactly.
        EXPECT_EQ(GetDlgItemTextA(dialog, kName, buffer, sizeof(buffer)), 19u);
        SetDlgItemTextA(dialog, kName, hangul.c_str());
        // Nine characters take 18 bytes. The tenth would need bytes 19 and 20, and only 19 bytes
        // fit.
        EXPECT_EQ(GetDlgItemTextA(dialog, kName, buffer, sizeof(buffer)), 18u);  // no half character
        EXPECT_EQ(std::string(buffer), hangul.substr(0, 18));

        // A size of 1 leaves room only for the terminator.
        EXPECT_EQ(GetDlgItemTextA(dialog, kName, buffer, 1), 0u);
        EXPECT_EQ(buffer[0], '\0');
        std::memset(buffer, 'Z', sizeof(buffer));
        // An unknown id still terminates the buffer and returns 0.
        EXPECT_EQ(GetDlgItemTextA(dialog, 4242, buffer, sizeof(buffer)), 0u);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_FALSE(SetDlgItemTextA(dialog, 4242, "x"));
        EXPECT_FALSE(SetDlgItemTextA(NULL, kName, "x"));
        EXPECT_EQ(GetDlgItem(NULL, kName), nullptr);
        SetDlgItemTextA(dialog, kName, "");
        EndDialog(dialog, 7);
    };
    EXPECT_EQ(Run(), 7);  // ended during WM_INITDIALOG: the loop does not run
    EXPECT_TRUE(script.commands.empty());
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndStaysForTheCaller) {
    script.atInit = [](HWND dialog) {
        (void)dialog;
        // Posted during WM_INITDIALOG, so the modal loop ends at its first pass.
        PostQuitMessage(3);
    };
    EXPECT_EQ(Run(), 0);
    MSG msg{};
    // The quit message stays queued for the caller with its code of 3.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogTest, AMissingTemplateOrProcedureFails) {
    // A missing template and a NULL procedure both give -1, and EndDialog refuses a window that is
    // no dialog.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(999), owner, ScriptedProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(131), owner, NULL, 0), -1);
    EXPECT_FALSE(EndDialog(owner, 0));
}

// The frame as the dialog last drew it.
struct Pixels {
    // Dark means each channel is below 0x80. White means exactly 0xFF in all three channels.
    int dark = 0;   // text
    int white = 0;  // the edit field
    int total = 0;
};
Pixels g_top3Area, g_nameArea, g_groupLabel;

// Copies BytesPerPixel bytes for each pixel, so any surface depth is read. The rectangle must lie
// inside the surface, because nothing is clipped.
Pixels Count(SDL_Surface* surface, const SDL_Rect& r) {
    Pixels p;
    for (int y = r.y; y < r.y + r.h; y++) {
        for (int x = r.x; x < r.x + r.w; x++) {
            Uint32 value = 0;
            std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            Uint8 red, green, blue;
            SDL_GetRGB(value, surface->format, &red, &green, &blue);
            if (red < 0x80 && green < 0x80 && blue < 0x80) p.dark++;
            if (red == 0xff && green == 0xff && blue == 0xff) p.white++;
            p.total++;
        }
    }
    return p;
}

TEST_F(DialogTest, TheControlsAreDrawnWithTheirTexts) {
    script.initResult = FALSE;  // no caret in the field
    script.atInit = [](HWND dialog) {
        SetDlgItemTextA(dialog, kTop3, "1st. kim - 5 \n2nd.  - 0 \n3rd.  - 0");
    };
    script.atEnd = [](HWND dialog) {
        SDL_Surface* surface = SDL_GetWindowSurface(layer::SdlWindowOf(dialog));
        ASSERT_NE(surface, nullptr);
        SDL_Rect top3{}, name{}, group{};
        layer::DialogControlRect(dialog, kTop3, &top3);
        layer::DialogControlRect(dialog, kName, &name);
        layer::DialogControlRect(dialog, kGroup, &group);
        g_top3Area = Count(surface, top3);
        // Inset by 2 pixels so that the field's border is not counted.
        SDL_Rect inner = {name.x + 2, name.y + 2, name.w - 4, name.h - 4};
        g_nameArea = Count(surface, inner);
        // The strip from 6 pixels into the group box, down to the top of the list and half its
        // width, where the group's label is drawn.
        SDL_Rect label = {group.x + 6, group.y, group.w / 2, top3.y - group.y};
        g_groupLabel = Count(surface, label);
    };
    script.events = {DialogKey(SDLK_RETURN)};
    Run();
    EXPECT_GT(g_top3Area.dark, 30);             // three lines of text
    EXPECT_EQ(g_nameArea.white, g_nameArea.total);  // an empty white field
    EXPECT_GT(g_groupLabel.dark, 10);           // the Hangul label over the group box
}

}  // namespace
