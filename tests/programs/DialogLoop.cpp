// A program of its own for the X tests of the dialog: it opens the name dialog (resource 131) over a
// window of its own a hundred times, each closed from outside with xdotool, by a click on OK and by
// Enter in turn, then says how many ended and returns 0 as the game does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "user32/LayerDialog.h"
#include "user32/LayerWindow.h"

namespace {

const int kDialogs = 100;
int g_opened = 0;
int g_ended = 0;

// Finds the one visible dialog, gives it the keyboard, and presses Enter or clicks OK; again, should
// the dialog still show two seconds later (a loaded machine may lose the focus or the press on the
// way), for up to a minute.
void CloseFromOutside(HWND dialog, bool enter) {
    std::string act = "key Return";
    SDL_Rect ok;
    if (!enter && layer::DialogControlRect(dialog, IDOK, &ok)) {
        act = "mousemove --window $id " + std::to_string(ok.x + ok.w / 2) + " " + std::to_string(ok.y + ok.h / 2) +
              " click 1";
    }
    const std::string shown = "xdotool search --onlyvisible --name 'Ranking!'";
    const std::string command =
        "(for try in $(seq 400); do id=$(" + shown + " | head -n 1); [ -n \"$id\" ] && break; sleep 0.05; done;"
        " for again in $(seq 30); do timeout 10 xdotool windowfocus --sync $id " + act + ";"
        " for wait in $(seq 40); do " + shown + " | grep -qx \"$id\" || exit 0; sleep 0.05; done; done)"
        " >/dev/null 2>&1 &";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool cannot start\n");
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CloseFromOutside(dialog, g_opened % 2 == 1);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        ++g_ended;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "DialogLoop";
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(0, "DialogLoop", "DIALOG LOOP", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL,
                                  instance, NULL);
    if (window == NULL) return 1;
    for (g_opened = 0; g_opened < kDialogs; ++g_opened) {
        if (DialogBoxParamA(instance, MAKEINTRESOURCEA(131), window, DialogProc, 0) == -1) break;
    }
    std::printf("dialogs ended: %d\n", g_ended);
    std::fflush(stdout);
    layer::DestroyLayerWindow(window);
    return 0;
}
