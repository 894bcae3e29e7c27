// The name-entry dialog in a replay: the game's own dialog procedure runs it, the pending name is
// put into the name box as if typed and OK is pressed, as a player would.
#include <windows.h>

#include "RankingDialogProc.h"
#include "ReplayHooks.h"

namespace replay {

namespace {

DLGPROC g_gameProc = NULL;
std::string g_name;
int g_waitMs = 0;
int g_dialogs = 0;
DWORD g_dialogTime = 0;

INT_PTR CALLBACK TypingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR result = g_gameProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, IDC_RANKING_NAME, g_name.c_str());
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(IDOK), 0);  // BN_CLICKED of OK
    }
    return result;
}

}  // namespace

void SetPendingName(const std::string& name, int waitMs) {
    g_name = name;
    g_waitMs = waitMs;
}

int DialogsRun() {
    return g_dialogs;
}

DWORD DialogTime() {
    return g_dialogTime;
}

INT_PTR RunDialog(INT_PTR(WINAPI* real)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM), HINSTANCE instance,
                  LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    g_gameProc = proc;
    const INT_PTR result = proc != NULL ? real(instance, templateName, owner, TypingProc, param)
                                        : real(instance, templateName, owner, proc, param);
    ++g_dialogs;
    g_dialogTime += static_cast<DWORD>(g_waitMs);
    g_name.clear();
    g_waitMs = 0;
    return result;
}

}  // namespace replay
