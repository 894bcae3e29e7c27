// user32: the dialog controls (button, static and edit classes), on SDL surfaces and SDL2_ttf text.
#include "user32/DialogControls.h"

#include <SDL_ttf.h>
#include <string.h>

#include <cstring>

#include "layer/Text.h"

namespace layer {
namespace {

const DWORD kTabStop = 0x00010000;      // WS_TABSTOP
const DWORD kButtonTypeMask = 0x0000000F;
const DWORD kGroupBox = 0x00000007;     // BS_GROUPBOX
const DWORD kDefPushButton = 0x00000001;
const DWORD kAutoHScroll = 0x00000080;  // ES_AUTOHSCROLL
const DWORD kBorder = 0x00800000;       // WS_BORDER
const size_t kEditLimit = 32767;        // the edit field's default limit, in bytes here
const int kEditMargin = 2;              // pixels between the edit's frame and its text

const SDL_Color kText = {0, 0, 0, 255};

// Maps the colour into the surface's own pixel format, so every fill below works on any surface
// format.
Uint32 Rgb(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    return SDL_MapRGB(surface->format, r, g, b);
}

void Fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 color) {
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(surface, &r, color);
}

// Draws a one-pixel outline along the four edges of r, inside the rectangle.
void Frame(SDL_Surface* surface, const SDL_Rect& r, Uint32 color) {
    Fill(surface, r.x, r.y, r.w, 1, color);
    Fill(surface, r.x, r.y + r.h - 1, r.w, 1, color);
    Fill(surface, r.x, r.y, 1, r.h, color);
    Fill(surface, r.x + r.w - 1, r.y, 1, r.h, color);
}

// A dotted frame, as the platform marks a focused button.
void DottedFrame(SDL_Surface* surface, const SDL_Rect& r, Uint32 color) {
    // Every second pixel is set along each edge, starting at the top-left corner. Corners are
    // shared, so a corner may be set twice.
    for (int x = r.x; x < r.x + r.w; x += 2) {
        Fill(surface, x, r.y, 1, 1, color);
        Fill(surface, x, r.y + r.h - 1, 1, 1, color);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        Fill(surface, r.x, y, 1, 1, color);
        Fill(surface, r.x + r.w - 1, y, 1, 1, color);
    }
}

// Returns 0 for a null font, empty text or a failed measure, so callers can lay out text without a
// font.
int TextWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0;
    int h = 0;
    if (font == nullptr || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// A running total of the bytes measured or drawn by the edit fields, reported by
// EditBytesMeasured.
size_t g_bytesMeasured = 0;

// The width of the code page 949 text from byte from to byte to.
int Cp949Width(TTF_Font* font, const std::string& text, size_t from, size_t to) {
    if (to <= from) return 0;
    // Only bytes that are actually measured count here. The empty case above adds nothing.
    g_bytesMeasured += to - from;
    return TextWidth(font, Cp949ToUtf8(text.data() + from, to - from));
}

// Draws one line of UTF-8 text with its top-left at (x, y), clipped to clip.
void DrawLine(SDL_Surface* surface, TTF_Font* font, const std::string& utf8, int x, int y, const SDL_Rect& clip) {
    if (font == nullptr || utf8.empty()) return;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, utf8.c_str(), kText);
    if (text == nullptr) return;
    // The surface's own clip is saved, narrowed to clip for the blit and restored afterwards. This
    // keeps the text inside the control without widening a clip set by the caller.
    SDL_Rect old;
    SDL_GetClipRect(surface, &old);
    SDL_Rect inner;
    if (SDL_IntersectRect(&old, &clip, &inner) == SDL_TRUE) {
        SDL_SetClipRect(surface, &inner);
        SDL_Rect to = {x, y, text->w, text->h};
        SDL_BlitSurface(text, nullptr, surface, &to);
        SDL_SetClipRect(surface, &old);
    }
    // The rendered text is freed whether or not the rectangles overlapped.
    SDL_FreeSurface(text);
}

// Static text: "\n" breaks lines, and words wrap at the control's width, as SS_LEFT does.
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& utf8, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = utf8.find('\n', start);
        std::string paragraph = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t pos = 0;
        while (pos < paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            // Each word keeps its trailing space, so joining the words rebuilds the paragraph byte
            // for byte.
            size_t wordEnd = space == std::string::npos ? paragraph.size() : space + 1;
            std::string word = paragraph.substr(pos, wordEnd - pos);
            if (!line.empty() && TextWidth(font, line + word) > width &&
                TextWidth(font, line + word.substr(0, word.find_last_not_of(' ') + 1)) > width) {
                lines.push_back(line);
                line.clear();
            }
            line += word;
            pos = wordEnd;
        }
        // Each paragraph adds at least one line, so an empty paragraph from "\n\n" still takes a
        // line's height.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

size_t PreviousStart(const std::string& text, size_t caret) {
    // This finds the last character start strictly before the caret, or 0 if there is none.
    size_t previous = 0;
    for (size_t start : CharacterStarts(text)) {
        if (start >= caret) break;
        previous = start;
    }
    return previous;
}

size_t NextStart(const std::string& text, size_t caret) {
    for (size_t start : CharacterStarts(text)) {
        // This finds the first character start after the caret. If there is none, it returns the
        // text's length, so Right at the end leaves the caret there.
        if (start > caret) return start;
    }
    return text.size();
}

int EditTextWidth(const DialogItem& edit) {
    // The width less one border pixel and one margin on each side. A field 100 wide leaves 100 - 4
    // - 2 = 94 pixels for text.
    return edit.rect.w - 2 * kEditMargin - 2;
}

// The character starts from byte from (a start) up to and including byte to.
std::vector<size_t> StartsBetween(const std::string& text, size_t from, size_t to) {
    std::vector<size_t> starts;
    size_t i = from;
    while (i < to && i < text.size()) {
        starts.push_back(i);
        i += Cp949CharacterBytes(text.data(), i, text.size());
    }
    // The byte where the walk stopped is added last. Because callers pass a character start as to,
    // this is to itself, or the text's length.
    starts.push_back(i);
    return starts;
}

// The end of the shown part: no more characters than the field has pixels, each being one at least.
size_t ShownEnd(const DialogItem& edit) {
    size_t end = edit.firstShown;
    // This caps the work per paint at the field's pixel width in characters, however long the text
    // is.
    for (int n = 0; n < EditTextWidth(edit) && end < edit.text.size(); n++) {
        end += Cp949CharacterBytes(edit.text.data(), end, edit.text.size());
    }
    return end;
}

// Keeps the caret inside the shown part of the field, as ES_AUTOHSCROLL does: only the characters
// between the first shown and the caret are measured, never the whole text.
void ScrollToCaret(DialogItem& edit, TTF_Font* font) {
    // If the text has shrunk below the scroll position, the field scrolls back to its start.
    if (edit.firstShown > edit.text.size()) edit.firstShown = 0;
    if (edit.caret < edit.firstShown) {
        edit.firstShown = edit.caret;
        return;
    }
    int visible = EditTextWidth(edit);
    size_t from = edit.firstShown;
    // Far off to the right: no nearer start than the field's width in characters before the caret.
    std::vector<size_t> starts = StartsBetween(edit.text, from, edit.caret);
    // Only the last visible + 1 starts are kept, and the caret itself is the last of them. The
    // kept starts then cover at most visible characters.
    if (starts.size() > static_cast<size_t>(visible) + 1) starts.erase(starts.begin(), starts.end() - visible - 1);
    // The earliest start from which the caret still shows, found from the first shown onwards: the text
    // narrows as characters leave it on the left, so a key typed at the end measures twice.
    size_t i = 0;
    while (i + 1 < starts.size() && Cp949Width(font, edit.text, starts[i], edit.caret) > visible) i++;
    edit.firstShown = starts[i];
}

}  // namespace

DialogControlKind ControlKindOf(const char* className, DWORD style) {
    if (className == nullptr) return CONTROL_OTHER;
    if (_stricmp(className, "Button") == 0) {
        // Any button type other than a push button or a group box is CONTROL_OTHER and is not
        // drawn.
        DWORD type = style & kButtonTypeMask;
        if (type == kGroupBox) return CONTROL_GROUP_BOX;
        return type == 0 || type == kDefPushButton ? CONTROL_PUSH_BUTTON : CONTROL_OTHER;
    }
    if (_stricmp(className, "Static") == 0) return CONTROL_STATIC;
    if (_stricmp(className, "Edit") == 0) return CONTROL_EDIT;
    return CONTROL_OTHER;
}

bool IsTabStop(const DialogItem& control) {
    // The style bit alone is not enough. Static text and group boxes never take the focus.
    return (control.style & kTabStop) != 0 && (control.kind == CONTROL_EDIT || control.kind == CONTROL_PUSH_BUTTON);
}

std::vector<size_t> CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        i += layer::Cp949CharacterBytes(text.data(), i, text.size());
    }
    // Because the length is always added last, even empty text gives one start, 0.
    starts.push_back(text.size());
    return starts;
}

size_t WholeCharactersWithin(const std::string& text, size_t maxBytes) {
    size_t kept = 0;
    for (size_t start : CharacterStarts(text)) {
        // This keeps the largest start not past maxBytes. With a two-byte character at 0 and one
        // at 2, maxBytes 3 gives 2.
        if (start > maxBytes) break;
        kept = start;
    }
    return kept;
}

bool EditInsertUtf8(DialogItem& edit, const char* utf8, TTF_Font* font) {
    if (utf8 == nullptr) return false;
    std::string bytes = Utf8ToCp949Keeping(utf8, std::strlen(utf8));
    if (bytes.empty()) return false;
    // The limit counts code page 949 bytes of the stored text, not characters or UTF-8 bytes.
    if (edit.text.size() + bytes.size() > kEditLimit) return false;
    // Without ES_AUTOHSCROLL the field takes no more than it can show.
    if ((edit.style & kAutoHScroll) == 0) {
        std::string longer = edit.text;
        longer.insert(edit.caret, bytes);
        // The whole text with the insert is measured, from the field's first byte, not from the
        // scroll position.
        if (Cp949Width(font, longer, 0, longer.size()) > EditTextWidth(edit)) return false;
    }
    edit.text.insert(edit.caret, bytes);
    // Moving by the inserted byte count keeps the caret at a character start, because whole
    // characters went in.
    edit.caret += bytes.size();
    ScrollToCaret(edit, font);
    return true;
}

bool EditKey(DialogItem& edit, SDL_Keycode key, TTF_Font* font) {
    switch (key) {
    case SDLK_BACKSPACE:
        if (edit.caret > 0) {
            // Backspace removes the whole character before the caret, one or two bytes, so the
            // caret stays on a boundary.
            size_t start = PreviousStart(edit.text, edit.caret);
            edit.text.erase(start, edit.caret - start);
            edit.caret = start;
        }
        break;
    case SDLK_DELETE:
        if (edit.caret < edit.text.size()) edit.text.erase(edit.caret, NextStart(edit.text, edit.caret) - edit.caret);
        break;
    case SDLK_LEFT:
        if (edit.caret > 0) edit.caret = PreviousStart(edit.text, edit.caret);
        break;
    case SDLK_RIGHT: edit.caret = NextStart(edit.text, edit.caret); break;
    case SDLK_HOME: edit.caret = 0; break;
    case SDLK_END: edit.caret = edit.text.size(); break;
    default: return false;
    }
    // Every handled key scrolls, including a key that changed nothing, such as Backspace at 0.
    ScrollToCaret(edit, font);
    return true;
}

void EditClick(DialogItem& edit, int x, TTF_Font* font) {
    // The click's distance from the first pixel of text, past the border and margin.
    int target = x - (edit.rect.x + 1 + kEditMargin);
    size_t best = edit.firstShown;
    int bestDistance = -1;
    // Only the shown boundaries are tried, and each is measured from firstShown. The strict
    // comparison makes the earlier boundary win a tie.
    for (size_t start : StartsBetween(edit.text, edit.firstShown, ShownEnd(edit))) {
        int distance = Cp949Width(font, edit.text, edit.firstShown, start) - target;
        if (distance < 0) distance = -distance;
        if (bestDistance < 0 || distance < bestDistance) {
            best = start;
            bestDistance = distance;
        }
    }
    edit.caret = best;
    ScrollToCaret(edit, font);
}

void SetControlText(DialogItem& control, const char* text) {
    // A null text stores the empty string. The caret, scroll and unfinished composition are reset,
    // so no offset points past the new text.
    control.text = text != nullptr ? text : "";
    control.caret = 0;
    control.firstShown = 0;
    control.composing.clear();
}

size_t EditBytesMeasured() {
    return g_bytesMeasured;
}

Uint32 DialogFaceColor(SDL_Surface* surface) {
    return Rgb(surface, 0xf0, 0xf0, 0xf0);
}

SDL_Rect EditCaretRect(const DialogItem& edit, TTF_Font* font) {
    // Without a font, the caret spans the field's height inside its border.
    int height = font != nullptr ? TTF_FontHeight(font) : edit.rect.h - 2;
    // This assumes firstShown is not after the caret, which ScrollToCaret keeps.
    int x = edit.rect.x + 1 + kEditMargin + Cp949Width(font, edit.text, edit.firstShown, edit.caret);
    SDL_Rect caret = {x, edit.rect.y + (edit.rect.h - height) / 2, 1, height};
    return caret;
}

void PaintControl(SDL_Surface* surface, TTF_Font* font, const DialogItem& control, bool focused) {
    const SDL_Rect& r = control.rect;
    // Edit fields convert only their shown bytes below, so their whole text is not converted here.
    std::string utf8 = control.kind == CONTROL_EDIT ? std::string() : Cp949ToUtf8(control.text.c_str());
    int lineHeight = font != nullptr ? TTF_FontHeight(font) : 0;
    switch (control.kind) {
    case CONTROL_GROUP_BOX: {
        // The frame starts half a line down, so the caption's middle lies on the top edge.
        SDL_Rect box = {r.x, r.y + lineHeight / 2, r.w, r.h - lineHeight / 2};
        Frame(surface, box, Rgb(surface, 0xdc, 0xdc, 0xdc));
        int textWidth = TextWidth(font, utf8);
        if (textWidth > 0) {
            // The face colour behind the caption breaks the frame line, with 2 pixels of padding
            // on each side of the text.
            Fill(surface, r.x + 6, r.y, textWidth + 4, lineHeight, DialogFaceColor(surface));
            DrawLine(surface, font, utf8, r.x + 8, r.y, r);
        }
        break;
    }
    case CONTROL_STATIC: {
        int y = r.y;
        // Lines are stacked one font height apart and clipped to the control, so text below its
        // bottom is cut off.
        for (const std::string& line : WrapLines(font, utf8, r.w)) {
            DrawLine(surface, font, line, r.x, y, r);
            y += lineHeight;
        }
        break;
    }
    case CONTROL_EDIT: {
        Fill(surface, r.x, r.y, r.w, r.h, Rgb(surface, 0xff, 0xff, 0xff));
        if ((control.style & kBorder) != 0) {
            Frame(surface, r, focused ? Rgb(surface, 0x00, 0x78, 0xd7) : Rgb(surface, 0x7a, 0x7a, 0x7a));
        }
        SDL_Rect inner = {r.x + 1 + kEditMargin, r.y + 1, EditTextWidth(control), r.h - 2};
        int textY = r.y + (r.h - lineHeight) / 2;
        size_t end = ShownEnd(control);
        // The bytes drawn count toward the measured total, like the measures in Cp949Width.
        g_bytesMeasured += end - control.firstShown;
        DrawLine(surface, font, Cp949ToUtf8(control.text.data() + control.firstShown, end - control.firstShown), inner.x,
                 textY, inner);
        if (focused) {
            SDL_Rect caret = EditCaretRect(control, font);
            if (!control.composing.empty()) {
                // The input method's unfinished syllable stands at the caret, underlined.
                int w = TextWidth(font, control.composing);
                DrawLine(surface, font, control.composing, caret.x, textY, inner);
                // The underline lies on the last row of the text line and is clipped to the
                // field's inside, like the text.
                SDL_Rect line = {caret.x, textY + lineHeight - 1, w, 1};
                SDL_Rect clipped;
                if (SDL_IntersectRect(&line, &inner, &clipped) == SDL_TRUE) SDL_FillRect(surface, &clipped, Rgb(surface, 0, 0, 0));
                // The caret is drawn after the unfinished syllable, not before it.
                caret.x += w;
            }
            SDL_Rect clipped;
            if (SDL_IntersectRect(&caret, &inner, &clipped) == SDL_TRUE) SDL_FillRect(surface, &clipped, Rgb(surface, 0, 0, 0));
        }
        break;
    }
    case CONTROL_PUSH_BUTTON: {
        Fill(surface, r.x, r.y, r.w, r.h,
             control.pressed ? Rgb(surface, 0xcc, 0xe4, 0xf7) : Rgb(surface, 0xe1, 0xe1, 0xe1));
        Frame(surface, r, focused || control.pressed ? Rgb(surface, 0x00, 0x78, 0xd7) : Rgb(surface, 0xad, 0xad, 0xad));
        // A pressed button draws its caption one pixel down and right.
        int shift = control.pressed ? 1 : 0;
        int textWidth = TextWidth(font, utf8);
        DrawLine(surface, font, utf8, r.x + (r.w - textWidth) / 2 + shift, r.y + (r.h - lineHeight) / 2 + shift, r);
        if (focused) {
            // The focus mark is drawn 3 pixels inside the button's edge.
            SDL_Rect inner = {r.x + 3, r.y + 3, r.w - 6, r.h - 6};
            DottedFrame(surface, inner, Rgb(surface, 0, 0, 0));
        }
        break;
    }
    case CONTROL_OTHER: break;
    }
}

}  // namespace layer
