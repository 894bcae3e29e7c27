// user32: modal dialog boxes from the resource script's DIALOGEX templates, each a window of its own
// that the layer draws on its SDL window surface and that takes its SDL events through the window hook.
#include <SDL.h>
#include <SDL_ttf.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "layer/Fonts.h"
#include "layer/Text.h"
#include "user32/DialogControls.h"
#include "user32/InputMethod.h"
#include "user32/LayerDialog.h"
#include "user32/LayerIcons.h"
#include "user32/LayerResources.h"
#include "user32/LayerWindow.h"
#include "layer/CallLog.h"

namespace {

const char kDialogClass[] = "#32770";
const DWORD kDsCenter = 0x0800;  // DS_CENTER
const WORD kBnClicked = 0;       // BN_CLICKED
const int kScreenDpi = 96;

using layer::DialogItem;

struct Dialog {
    HWND window;
    HWND owner;
    DLGPROC proc;
    TTF_Font* font;
    std::vector<DialogItem> controls;
    int focus;  // index into controls, -1 for none
    bool ended;
    INT_PTR result;
    bool textInputWasActive;
    bool paintPosted;  // a WM_PAINT waits in the queue
};

std::vector<Dialog*> g_dialogs;  // open dialogs, innermost last

Dialog* FindOpenDialog(HWND window) {
    for (Dialog* d : g_dialogs) {
        if (d->window == window) return d;
    }
    return nullptr;
}

DialogItem* FindControl(Dialog* d, int id) {
    if (d == nullptr) return nullptr;
    for (DialogItem& c : d->controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

DialogItem* Focused(Dialog* d) {
    return d->focus >= 0 ? &d->controls[d->focus] : nullptr;
}

size_t g_paints = 0;

void Paint(Dialog* d) {
    SDL_Window* sdl = layer::SdlWindowOf(d->window);
    if (sdl == nullptr || d->ended) return;
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (surface == nullptr) return;
    g_paints++;
    SDL_FillRect(surface, nullptr, layer::DialogFaceColor(surface));
    for (size_t i = 0; i < d->controls.size(); i++) {
        layer::PaintControl(surface, d->font, d->controls[i], static_cast<int>(i) == d->focus);
    }
    SDL_UpdateWindowSurface(sdl);
}

// The window is painted once the input queued before it has been handled, as the platform makes
// WM_PAINT only when no input waits: however much was typed at once, it is drawn once.
void PaintSoon(Dialog* d) {
    if (d->paintPosted || d->ended) return;
    d->paintPosted = PostMessageA(d->window, WM_PAINT, 0, 0) != FALSE;
    if (!d->paintPosted) Paint(d);
}

// The input method follows the caret of a focused edit field; text input is on only while one has the focus.
void UpdateTextInput(Dialog* d) {
    DialogItem* c = Focused(d);
    if (c != nullptr && c->kind == layer::CONTROL_EDIT && !d->ended) {
        SDL_Rect caret = layer::EditCaretRect(*c, d->font);
        SDL_SetTextInputRect(&caret);
        if (SDL_IsTextInputActive() == SDL_FALSE) SDL_StartTextInput();
        layer::StartImeInput(layer::SdlWindowOf(d->window), caret);
    } else {
        layer::StopImeInput();
        if (SDL_IsTextInputActive() == SDL_TRUE) SDL_StopTextInput();
    }
}

// What the input method is still composing in the focused field goes into the field, as the platform's
// edit control completes a composition when the focus leaves it or a command is given.
void CompleteComposition(Dialog* d) {
    DialogItem* c = Focused(d);
    if (c == nullptr || c->kind != layer::CONTROL_EDIT || c->composing.empty()) return;
    std::string composed;
    composed.swap(c->composing);
    layer::EditInsertUtf8(*c, composed.c_str(), d->font);
    layer::ImeCompositionTaken(composed);
}

void SetFocus(Dialog* d, int index) {
    if (index != d->focus) CompleteComposition(d);
    d->focus = index;
    UpdateTextInput(d);
}

void MoveFocus(Dialog* d, bool backwards) {
    int n = static_cast<int>(d->controls.size());
    for (int step = 1; step <= n; step++) {
        int i = ((d->focus < 0 ? (backwards ? 0 : -1) : d->focus) + (backwards ? -step : step) + 2 * n) % n;
        if (layer::IsTabStop(d->controls[i])) {
            SetFocus(d, i);
            return;
        }
    }
}

void SendCommand(Dialog* d, int id) {
    CompleteComposition(d);
    DialogItem* c = FindControl(d, id);
    WPARAM wParam = static_cast<WPARAM>(MAKELONG(id, kBnClicked));
    d->proc(d->window, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(c != nullptr ? c->handle : NULL));
}

int ControlAt(Dialog* d, int x, int y) {
    SDL_Point p = {x, y};
    for (size_t i = 0; i < d->controls.size(); i++) {
        const DialogItem& c = d->controls[i];
        if ((c.kind == layer::CONTROL_EDIT || c.kind == layer::CONTROL_PUSH_BUTTON) && SDL_PointInRect(&p, &c.rect)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void OnKeyDown(Dialog* d, const SDL_KeyboardEvent& key) {
    DialogItem* c = Focused(d);
    switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter is the focused push button's command, otherwise OK's.
        SendCommand(d, c != nullptr && c->kind == layer::CONTROL_PUSH_BUTTON ? c->id : IDOK);
        return;
    case SDLK_ESCAPE: SendCommand(d, IDCANCEL); return;
    case SDLK_TAB: MoveFocus(d, (key.keysym.mod & KMOD_SHIFT) != 0); return;
    case SDLK_SPACE:
        if (c != nullptr && c->kind == layer::CONTROL_PUSH_BUTTON) c->pressed = true;
        return;
    default:
        if (c != nullptr && c->kind == layer::CONTROL_EDIT && c->composing.empty()) {
            layer::EditKey(*c, key.keysym.sym, d->font);
            UpdateTextInput(d);
        }
    }
}

void OnKeyUp(Dialog* d, const SDL_KeyboardEvent& key) {
    DialogItem* c = Focused(d);
    if (key.keysym.sym == SDLK_SPACE && c != nullptr && c->kind == layer::CONTROL_PUSH_BUTTON && c->pressed) {
        c->pressed = false;
        SendCommand(d, c->id);
    }
}

void OnMouseButton(Dialog* d, const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT) return;
    int at = ControlAt(d, button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (at < 0) return;
        SetFocus(d, at);
        DialogItem& c = d->controls[at];
        if (c.kind == layer::CONTROL_EDIT) {
            CompleteComposition(d);
            layer::EditClick(c, button.x, d->font);
            UpdateTextInput(d);
        } else {
            c.pressed = true;
        }
        return;
    }
    // A button is clicked when the press that began on it also ends on it.
    for (size_t i = 0; i < d->controls.size(); i++) {
        DialogItem& c = d->controls[i];
        if (c.kind != layer::CONTROL_PUSH_BUTTON || !c.pressed) continue;
        c.pressed = false;
        if (static_cast<int>(i) == at) SendCommand(d, c.id);
    }
}

void OnEvent(HWND window, const SDL_Event* event, void* context) {
    (void)window;
    Dialog* d = static_cast<Dialog*>(context);
    if (d->ended) return;
    DialogItem* c = Focused(d);
    switch (event->type) {
    case SDL_WINDOWEVENT:
        // The close box is the cancel command, as the platform's default dialog procedure makes it.
        if (event->window.event == SDL_WINDOWEVENT_CLOSE) SendCommand(d, IDCANCEL);
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) UpdateTextInput(d);
        break;
    case SDL_KEYDOWN: OnKeyDown(d, event->key); break;
    case SDL_KEYUP: OnKeyUp(d, event->key); break;
    case SDL_TEXTEDITING:
        if (c != nullptr && c->kind == layer::CONTROL_EDIT) c->composing = event->edit.text;
        break;
    case SDL_TEXTINPUT:
        if (c != nullptr && c->kind == layer::CONTROL_EDIT) {
            c->composing.clear();
            layer::EditInsertUtf8(*c, event->text.text, d->font);  // what code page 949 lacks is left out
            UpdateTextInput(d);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(d, event->button); break;
    default: break;
    }
    PaintSoon(d);
}

// The dialog's own window procedure: posted messages reach the dialog procedure; WM_CLOSE becomes the
// cancel command instead of destroying the window.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = FindOpenDialog(window);
    if (d == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_CLOSE) {
        SendCommand(d, IDCANCEL);
        return 0;
    }
    if (message == WM_PAINT) {
        d->paintPosted = false;
        Paint(d);
        return 0;
    }
    return d->proc(window, message, wParam, lParam);
}

// The controls have no behaviour of their own beyond what the dialog gives them.
LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

bool g_registered = false;

bool RegisterClasses() {
    if (g_registered) return true;
    const char* names[] = {kDialogClass, "Button", "Static", "Edit"};
    for (const char* name : names) {
        WNDCLASSEXA c = {};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = name == kDialogClass ? DialogWindowProc : ControlWindowProc;
        c.hCursor = layer::StandardArrow();
        c.lpszClassName = name;
        if (RegisterClassExA(&c) == 0) return false;
    }
    g_registered = true;
    return true;
}

// Dialog units to pixels with the font's base units: horizontal units are quarters of the average
// width of the Latin letters, vertical units eighths of the font's height.
struct BaseUnits {
    int x;
    int y;
};

BaseUnits BaseUnitsOf(TTF_Font* font) {
    BaseUnits units = {6, 13};  // the platform's figures for its dialog font, when no font opens
    if (font == nullptr) return units;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h) == 0) units.x = (w / 26 + 1) / 2;
    units.y = TTF_FontHeight(font);
    return units;
}

int ToPixels(int units, int base, int per) {
    return (units * base + per / 2) / per;
}

// The point size's character height in pixels at the screen's 96 dots an inch, as a font of that size
// is asked for on the platform.
TTF_Font* OpenDialogFont(const std::string& face, int points, int weight, bool italic) {
    if (points <= 0) points = 8;
    TTF_Font* font = layer::OpenFontByCharHeight(face.c_str(), (points * kScreenDpi + 36) / 72, weight);
    if (font != nullptr && italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    return font;
}

void PlaceDialog(SDL_Window* sdl, HWND owner, DWORD style, int x, int y) {
    SDL_Window* ownerSdl = layer::SdlWindowOf(owner);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    if ((style & kDsCenter) == 0 && ownerSdl != nullptr) {
        int ox = 0;
        int oy = 0;
        SDL_GetWindowPosition(ownerSdl, &ox, &oy);
        SDL_SetWindowPosition(sdl, ox + x, oy + y);
    } else if (ownerSdl != nullptr) {
        int ox = 0;
        int oy = 0;
        int ow = 0;
        int oh = 0;
        SDL_GetWindowPosition(ownerSdl, &ox, &oy);
        SDL_GetWindowSize(ownerSdl, &ow, &oh);
        SDL_SetWindowPosition(sdl, ox + (ow - w) / 2, oy + (oh - h) / 2);
    } else {
        SDL_SetWindowPosition(sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (ownerSdl != nullptr) SDL_SetWindowModalFor(sdl, ownerSdl);
}

// Template texts are UTF-8, as the script has them; the controls keep code page 949, as the A calls give it.
std::string Cp949Of(const char* utf8) {
    std::string out;
    if (utf8 != nullptr) layer::Utf8ToCp949(utf8, std::strlen(utf8), &out);
    return out;
}

bool Build(Dialog* d, const layer::DialogResource& resource, HWND owner) {
    d->font = OpenDialogFont(resource.fontName != nullptr ? resource.fontName : "", resource.pointSize,
                             resource.weight, resource.italic);
    BaseUnits units = BaseUnitsOf(d->font);
    int width = ToPixels(resource.cx, units.x, 4);
    int height = ToPixels(resource.cy, units.y, 8);
    DWORD style = resource.style & ~static_cast<DWORD>(WS_VISIBLE);  // shown once initialised
    d->window = CreateWindowExA(resource.exStyle, kDialogClass, resource.caption != nullptr ? resource.caption : "",
                                style, 0, 0, width, height, owner, NULL, NULL, NULL);
    if (d->window == NULL) return false;
    layer::SetSdlEventHook(d->window, OnEvent, d);
    SDL_Window* sdl = layer::SdlWindowOf(d->window);
    if (sdl == nullptr) return false;
    PlaceDialog(sdl, owner, resource.style, ToPixels(resource.x, units.x, 4), ToPixels(resource.y, units.y, 8));

    for (int i = 0; i < resource.controlCount; i++) {
        const layer::DialogControl& item = resource.controls[i];
        DialogItem c = {};
        c.id = item.id;
        c.kind = layer::ControlKindOf(item.className, item.style);
        c.style = item.style;
        c.rect.x = ToPixels(item.x, units.x, 4);
        c.rect.y = ToPixels(item.y, units.y, 8);
        c.rect.w = ToPixels(item.cx, units.x, 4);
        c.rect.h = ToPixels(item.cy, units.y, 8);
        std::string text = Cp949Of(item.text);
        layer::SetControlText(c, text.c_str());
        c.handle = CreateWindowExA(item.exStyle, item.className, text.c_str(), item.style | WS_CHILD, c.rect.x,
                                   c.rect.y, c.rect.w, c.rect.h, d->window,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), NULL, NULL);
        d->controls.push_back(c);
    }
    return true;
}

void Destroy(Dialog* d) {
    if (d->window != NULL) layer::DestroyLayerWindow(d->window);
    layer::CloseFont(d->font);
    g_dialogs.erase(std::remove(g_dialogs.begin(), g_dialogs.end(), d), g_dialogs.end());
}

// The owner is the active window again, with the keyboard focus, at once: its foreground input
// devices take input from the next read on, as the window system's own focus change comes later (and,
// without a window manager, not at all: the focus went nowhere with the dialog).
void ActivateOwner(HWND owner) {
    SDL_Window* sdl = layer::SdlWindowOf(owner);
    if (sdl == nullptr) return;
    SDL_RaiseWindow(sdl);
    SDL_SetWindowInputFocus(sdl);
    SDL_Event focus = {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(sdl);
    focus.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&focus);
    layer::ApplyWindowCursor(owner);
}

}  // namespace

namespace layer {

size_t DialogPaints() {
    return g_paints;
}

// Runs the modal loop on the game's message queue until EndDialog; the owner's SDL input events reach
// no one meanwhile (the owner has no hook), so it takes no input. WM_QUIT ends the loop and is posted again.
INT_PTR RunDialog(const DialogResource* resource, HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    if (dialogProc == NULL || resource == nullptr || !layer::EnsureVideo() || !RegisterClasses()) return -1;

    auto d = std::make_unique<Dialog>();
    d->window = NULL;
    d->owner = owner;
    d->proc = dialogProc;
    d->font = nullptr;
    d->focus = -1;
    d->ended = false;
    d->result = 0;
    d->textInputWasActive = SDL_IsTextInputActive() == SDL_TRUE;
    d->paintPosted = false;
    g_dialogs.push_back(d.get());
    if (!Build(d.get(), *resource, owner)) {
        Destroy(d.get());
        return -1;
    }

    HWND firstTabStop = NULL;
    int firstTabIndex = -1;
    for (size_t i = 0; i < d->controls.size() && firstTabIndex < 0; i++) {
        if (layer::IsTabStop(d->controls[i])) {
            firstTabIndex = static_cast<int>(i);
            firstTabStop = d->controls[i].handle;
        }
    }
    if (dialogProc(d->window, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam) != FALSE &&
        firstTabIndex >= 0 && !d->ended) {
        SetFocus(d.get(), firstTabIndex);
    }
    if (!d->ended && (resource->style & WS_VISIBLE) != 0) {
        ShowWindow(d->window, SW_SHOW);
        SDL_RaiseWindow(layer::SdlWindowOf(d->window));
        SDL_SetWindowInputFocus(layer::SdlWindowOf(d->window));  // DS_SETFOREGROUND, also without a window manager
    }
    Paint(d.get());

    MSG msg;
    while (!d->ended) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == 0 || got == -1) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    INT_PTR result = d->ended ? d->result : 0;
    layer::StopImeInput();
    if (SDL_IsTextInputActive() == SDL_TRUE && !d->textInputWasActive) SDL_StopTextInput();
    if (SDL_IsTextInputActive() == SDL_FALSE && d->textInputWasActive) SDL_StartTextInput();
    Destroy(d.get());
    ActivateOwner(owner);
    return result;
}

}  // namespace layer

extern "C" INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                                          LPARAM initParam) {
    (void)instance;
    layer::LogCall("dialog %d", IS_INTRESOURCE(templateName) ? int(reinterpret_cast<ULONG_PTR>(templateName)) : -1);
    // Only templates named by an integer id, as MAKEINTRESOURCE makes them.
    if (!IS_INTRESOURCE(templateName)) return -1;
    return layer::RunDialog(layer::FindDialog(static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName))), owner,
                            dialogProc, initParam);
}

// The window is hidden at once; the modal loop ends when control returns to it.
extern "C" BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    Dialog* d = FindOpenDialog(dialog);
    if (d == nullptr) return FALSE;
    if (!d->ended) {
        d->ended = true;
        d->result = result;
        SDL_Window* sdl = layer::SdlWindowOf(dialog);
        if (sdl != nullptr) SDL_HideWindow(sdl);
        PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    }
    return TRUE;
}

extern "C" HWND WINAPI GetDlgItem(HWND dialog, int id) {
    DialogItem* c = FindControl(FindOpenDialog(dialog), id);
    return c != nullptr ? c->handle : NULL;
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    Dialog* d = FindOpenDialog(dialog);
    DialogItem* c = FindControl(d, id);
    if (c == nullptr) return FALSE;
    layer::SetControlText(*c, text);
    Paint(d);
    return TRUE;
}

// Copies at most maxCount - 1 bytes and always ends them with a zero; a double-byte character that
// does not fit whole is left out rather than cut in two.
extern "C" UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
    if (text == NULL || maxCount <= 0) return 0;
    text[0] = '\0';
    DialogItem* c = FindControl(FindOpenDialog(dialog), id);
    if (c == nullptr) return 0;
    size_t n = layer::WholeCharactersWithin(c->text, static_cast<size_t>(maxCount - 1));
    std::memcpy(text, c->text.data(), n);
    text[n] = '\0';
    return static_cast<UINT>(n);
}

namespace layer {

bool DialogControlRect(HWND dialog, int id, SDL_Rect* rect) {
    DialogItem* c = FindControl(FindOpenDialog(dialog), id);
    if (c == nullptr || rect == nullptr) return false;
    *rect = c->rect;
    return true;
}

void ForgetDialogClasses() {
    g_registered = false;
}

}  // namespace layer
