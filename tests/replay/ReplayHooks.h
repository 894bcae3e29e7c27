#pragma once

// Where the replay's clock, seed and input enter the game: the calls the game makes to the system
// (time, timeGetTime, GetCursorPos, the DirectInput devices' states, the name-entry dialog). On Linux
// through the layer's own input and clock; on Windows by replacing the program's imports.
#include <windows.h>

#include <string>

namespace replay {

struct Input {
    int x = 0;  // cursor, client pixels of the main window
    int y = 0;
    bool left = false;
    BYTE keys[256] = {};  // 0x80 while down, by DirectInput key code
};

// Before the game starts: time() answers seed from now on, timeGetTime answers the replay's clock.
// Returns the names of the calls that could not be hooked, empty when all were.
std::string InstallHooks(unsigned seed);

// The milliseconds timeGetTime answers.
void SetClock(DWORD now);

// The input the next frame reads. The main window must exist.
void SetInput(HWND window, const Input& input);

// Makes the folder the working folder of the game, where it reads and writes rank_data.dat.
bool EnterFolder(const std::string& folder);

// The name-entry dialog: the next one gets this name and is confirmed; the clock stands still
// meanwhile and moves on by waitMs when it closes. Without a name the dialog is confirmed empty.
void SetPendingName(const std::string& name, int waitMs);
// How many dialogs have been run, and the milliseconds they added to the clock.
int DialogsRun();
DWORD DialogTime();

// Runs a modal dialog through the given DialogBoxParamA, typing the pending name into it.
INT_PTR RunDialog(INT_PTR(WINAPI* real)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM), HINSTANCE instance,
                  LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);

}  // namespace replay
