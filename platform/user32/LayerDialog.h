// Layer-internal view of the modal dialogs, for the message box and for tests that click the controls.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace layer {

struct DialogResource;

// Runs a modal dialog from a template, as DialogBoxParamA does with the resource script's: -1 when
// there is no template, procedure or display.
INT_PTR RunDialog(const DialogResource* resource, HWND owner, DLGPROC dialogProc, LPARAM initParam);

// The rectangle of the dialog's control, in pixels of the dialog's client area; false when the
// dialog or the control does not exist.
bool DialogControlRect(HWND dialog, int id, SDL_Rect* rect);

// How many times the dialogs have been drawn on their windows since the program started.
size_t DialogPaints();

// The dialogs' window classes are registered again by the next dialog (after ForgetWindows).
void ForgetDialogClasses();

}  // namespace layer
