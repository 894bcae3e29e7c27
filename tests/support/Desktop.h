#pragma once

// The desktop around the program, for the game's tests, which do not see SDL: the player's keys,
// mouse and answers to dialogs, the window as the desktop shows it, and what the sound card plays.
// Built on the layer's SDL in zvtestsupport.
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A shown pop-up window, by default 640 by 480 at the top-left corner like the game's.
HWND MakeShownWindow(const char* className = "InputTestWindow", int x = 0, int y = 0, int width = 640,
                     int height = 480);

// A key by its DirectInput code (DIK_A), as the keyboard sends it.
void PushDikKey(int dik, bool down);
// A mouse button by its DirectInput index: 0 left, 1 right, 2 middle.
void PushDiButton(int button, bool down);
void PushFocus(HWND window, bool gained);
// The close box of a top-level window.
void PushCloseBox(HWND window);
// The desktop asks the program to end (logging out, say).
void PushQuitRequest();

// The system pointer put at a point of the window (window pixels).
void MovePointer(HWND window, int x, int y);
// Takes the window out of full screen and gives it a new size, as a window manager may.
void ResizeWindow(HWND window, int width, int height);
// The window's size in window pixels.
void WindowSize(HWND window, int* width, int* height);

// Lets user32 take what is waiting, as the game's message loop does.
void PumpMessages();

// A program ends with its window: its loop runs until the window is destroyed, then the process ends.
// Test programs hold many windows one after the other, so a test that never ran its loop to the end
// ends its window here: closed from its close box, with the messages that follow taken up to the quit
// message that the game's window posts, so that neither window nor quit is left to the next test.
// Nothing when the window is gone already.
void EndWindow(HWND window);

// One thing the player does at a dialog.
struct DialogStep {
    enum Kind { ENTER, ESCAPE, TEXT, CLOSE_BOX } kind;
    std::string text;  // typed, UTF-8
};
DialogStep PressEnter();
DialogStep PressEscape();
DialogStep TypeText(const char* utf8);
DialogStep ClickCloseBox();

// While alive, each window that shows, other than own (NULL: any), gets the steps once it is up.
class DialogAnswer {
public:
    DialogAnswer(HWND own, std::vector<DialogStep> steps);
    ~DialogAnswer();
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    int Answered() const;  // how many windows got the steps

private:
    struct Watch;
    Watch* watch_;
};

// A top-level window as the desktop shows it.
struct WindowView {
    int x = 0, y = 0;
    bool coversDisplay = false;  // switched to the display's whole area
    bool borderless = false;
    bool shown = false;
    std::string title;  // UTF-8
};
// False when the window is gone or was never a top-level window.
bool ViewWindow(HWND window, WindowView* view);
bool WindowOnDesktop(HWND window);

// What the sound card is doing.
bool AudioOpen();
bool MusicPlaying();
int EffectsPlaying();  // effect sounds heard at once

}  // namespace testsupport
