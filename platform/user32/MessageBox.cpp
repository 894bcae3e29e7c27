// user32: message boxes (MessageBoxA), drawn as the layer's dialogs are, with the layer's fonts and in
// a modal loop of their own; standard error where there is no display to show one on.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "layer/Text.h"
#include "user32/LayerDialog.h"
#include "user32/LayerResources.h"
#include "user32/LayerWindow.h"

namespace {

const int kTextId = 0xFFFF;  // the platform's id of a message box's text
const DWORD kDsSetFont = 0x0040;        // DS_SETFONT
const DWORD kDsModalFrame = 0x0080;     // DS_MODALFRAME
const DWORD kDsSetForeground = 0x0200;  // DS_SETFOREGROUND
const DWORD kDsCenter = 0x0800;         // DS_CENTER
const DWORD kDefPushButton = 0x0001;    // BS_DEFPUSHBUTTON; SS_LEFT is 0
const DWORD kBoxStyle =
    WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | kDsModalFrame | kDsCenter | kDsSetFont | kDsSetForeground;
const DWORD kTextStyle = WS_CHILD | WS_VISIBLE;
const DWORD kTabStop = 0x00010000;      // WS_TABSTOP
const DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | kTabStop | kDefPushButton;
const int kMargin = 10;        // dialog units around the text and below the button
const int kButtonWidth = 50;
const int kButtonHeight = 14;
const int kLineHeight = 8;
const int kNarrowest = 120;

bool HasDisplay() {
    if (!layer::EnsureVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != NULL && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

// A dialog unit is a quarter of the font's average Latin letter: a Latin character takes about 4 of
// them, a Hangul syllable (as wide as two) about 8.
void MeasureDialogUnits(const std::string& utf8, int* width, int* lines) {
    int line = 0;
    *width = 0;
    *lines = 1;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') {
            ++*lines;
            line = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;  // the rest of a character
        line += c < 0x80 ? 4 : 8;
        if (line > *width) *width = line;
    }
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) return TRUE;
    // OK, Enter, Escape and the close box all answer OK, the only button.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(box, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Only the OK button, whatever the type asks for; the answer is always IDOK. The box stays until it
// is answered or the program is asked to quit (a signal, say): the quit message ends it as it ends
// every modal loop, and is left for the caller's loop.
extern "C" int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    (void)type;
    std::string message = text != NULL ? layer::Cp949ToUtf8(text) : std::string();
    std::string title = caption != NULL ? layer::Cp949ToUtf8(caption) : std::string("Error");
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    if (!HasDisplay()) return IDOK;

    int textWidth = 0;
    int lines = 1;
    MeasureDialogUnits(message, &textWidth, &lines);
    int width = std::max(textWidth + 2 * kMargin, kNarrowest);
    int textHeight = lines * kLineHeight;
    int buttonY = kMargin + textHeight + kMargin;
    std::vector<layer::DialogControl> controls = {
        {"Static", kTextId, message.c_str(), kTextStyle, 0, kMargin, kMargin, width - 2 * kMargin, textHeight},
        {"Button", IDOK, "확인", kButtonStyle, 0, (width - kButtonWidth) / 2, buttonY, kButtonWidth, kButtonHeight},
    };
    layer::DialogResource box = {};
    box.caption = title.c_str();
    box.style = kBoxStyle;
    box.cx = width;
    box.cy = buttonY + kButtonHeight + kMargin;
    box.fontName = "MS Shell Dlg";
    box.pointSize = 9;
    box.weight = 400;
    box.controlCount = static_cast<int>(controls.size());
    box.controls = controls.data();
    layer::RunDialog(&box, owner, MessageBoxProc, 0);
    return IDOK;
}
