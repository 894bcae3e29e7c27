// Layer-internal: the controls of the layer's dialogs (group box, static text, edit field, push button),
// their text editing and their drawing on an SDL surface with an SDL2_ttf font.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace layer {

enum DialogControlKind {
    CONTROL_GROUP_BOX,
    CONTROL_STATIC,
    CONTROL_EDIT,
    CONTROL_PUSH_BUTTON,
    CONTROL_OTHER,  // drawn as nothing
};

struct DialogItem {
    HWND handle;
    int id;
    DialogControlKind kind;
    DWORD style;
    SDL_Rect rect;         // pixels of the dialog's client area
    std::string text;      // code page 949
    size_t caret;          // edit: byte offset, always at the start of a character
    size_t firstShown;     // edit: byte offset of the first character shown, scrolled to as ES_AUTOHSCROLL does
    std::string composing; // edit: UTF-8 text the input method is still composing
    bool pressed;          // push button: held down by the mouse or the space bar
};

// The kind of control for a template's class name and style.
DialogControlKind ControlKindOf(const char* className, DWORD style);

// Whether the control takes the keyboard focus when tabbed to.
bool IsTabStop(const DialogItem& control);

// The byte offsets at which the characters of code page 949 text start, and its length at the end.
std::vector<size_t> CharacterStarts(const std::string& text);

// The longest start of text, at most maxBytes bytes, that ends on a character boundary.
size_t WholeCharactersWithin(const std::string& text, size_t maxBytes);

// Edit field: typed UTF-8 text goes in at the caret as code page 949, without the characters that
// code page 949 cannot hold; false (nothing stored) when none is left, or the text would pass the
// length limit.
bool EditInsertUtf8(DialogItem& edit, const char* utf8, TTF_Font* font);
// Edit field: Backspace, Delete, Left, Right, Home and End; false for any other key.
bool EditKey(DialogItem& edit, SDL_Keycode key, TTF_Font* font);
// Edit field: the caret to the character boundary nearest the dialog point x.
void EditClick(DialogItem& edit, int x, TTF_Font* font);
// Edit field: the text replaced (SetDlgItemTextA), caret at its start.
void SetControlText(DialogItem& control, const char* text);

// Draws the control in the plain look of the platform's dialogs.
void PaintControl(SDL_Surface* surface, TTF_Font* font, const DialogItem& control, bool focused);

// The face colour of the dialog behind its controls.
Uint32 DialogFaceColor(SDL_Surface* surface);

// The edit field's caret as a rectangle of the dialog (for the input method's candidate window).
SDL_Rect EditCaretRect(const DialogItem& edit, TTF_Font* font);

// How many bytes of text the edit fields have measured or drawn so far: a key costs as much in a long
// text as in a short one.
size_t EditBytesMeasured();

}  // namespace layer
