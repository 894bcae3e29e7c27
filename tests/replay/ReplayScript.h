#pragma once

// A replay script: the seed, the number of frames, the clock's rate, and the player's input by frame.
#include <string>
#include <vector>

namespace replay {

// One line of input, in force from its frame on. Frames count from 1.
struct ScriptEvent {
    enum Kind { MOUSE, KEY, NAME };
    int frame = 0;
    Kind kind = MOUSE;
    int x = 0;        // MOUSE: cursor position in client pixels of the main window
    int y = 0;
    bool down = false;  // MOUSE: left button held; KEY: key down
    int key = 0;      // KEY: DirectInput key code
    int waitMs = 0;   // NAME: how long the dialog stays open
    std::string name; // NAME: typed into the next name-entry dialog, code page 949 bytes
};

struct Script {
    unsigned seed = 1;
    int frames = 0;
    int fps = 60;
    std::vector<ScriptEvent> events;  // in frame order
};

// Reads a script; on failure returns false with "file:line: what" in error.
bool LoadScript(const std::string& path, Script* script, std::string* error);

// The script as text, in the form LoadScript reads.
std::string FormatScript(const Script& script);

}  // namespace replay
