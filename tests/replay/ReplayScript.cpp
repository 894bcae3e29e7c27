// Replay scripts, one setting or one input line a line:
//   seed N | frames N | fps N
//   F mouse X Y B      from frame F on the cursor is at (X, Y) and the left button held when B is 1
//   F key CODE D       at frame F the key with DirectInput code CODE goes down (D 1) or up (D 0)
//   F name MS TEXT     the first name-entry dialog from frame F on gets TEXT, confirmed after MS ms
// '#' starts a comment line.
#include "ReplayScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace replay {

namespace {

bool Fail(const std::string& path, int line, const std::string& what, std::string* error) {
    *error = path + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool ParseEvent(std::istringstream& in, int frame, const std::string& kind, ScriptEvent* e) {
    e->frame = frame;
    if (kind == "mouse") {
        int button = 0;
        e->kind = ScriptEvent::MOUSE;
        if (!(in >> e->x >> e->y >> button) || (button != 0 && button != 1)) return false;
        e->down = button == 1;
        return true;
    }
    if (kind == "key") {
        int down = 0;
        e->kind = ScriptEvent::KEY;
        if (!(in >> e->key >> down) || e->key < 0 || e->key > 255 || (down != 0 && down != 1)) return false;
        e->down = down == 1;
        return true;
    }
    if (kind == "name") {
        e->kind = ScriptEvent::NAME;
        if (!(in >> e->waitMs) || e->waitMs < 0) return false;
        std::getline(in, e->name);
        if (!e->name.empty() && e->name[0] == ' ') e->name.erase(0, 1);
        return true;
    }
    return false;
}

}  // namespace

bool LoadScript(const std::string& path, Script* script, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path, 0, "cannot be read", error);
    *script = Script();
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::istringstream in(text);
        std::string word;
        in >> word;
        if (word == "seed" || word == "frames" || word == "fps") {
            long long value = 0;
            std::string rest;
            if (!(in >> value) || (in >> rest) || value < 0 || value > 0xFFFFFFFFLL) {
                return Fail(path, number, "bad " + word, error);
            }
            if (word == "seed") script->seed = static_cast<unsigned>(value);
            if (word == "frames") script->frames = static_cast<int>(value);
            if (word == "fps") script->fps = static_cast<int>(value);
            if (word == "fps" && (value < 1 || value > 1000)) return Fail(path, number, "fps must be 1 to 1000", error);
            continue;
        }
        char* end = nullptr;
        const long frame = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || frame < 1) return Fail(path, number, "expected a frame number", error);
        if (!script->events.empty() && frame < script->events.back().frame) {
            return Fail(path, number, "frames must not go back", error);
        }
        std::string kind;
        in >> kind;
        ScriptEvent e;
        if (!ParseEvent(in, static_cast<int>(frame), kind, &e)) return Fail(path, number, "bad " + kind + " line", error);
        script->events.push_back(e);
    }
    return true;
}

std::string FormatScript(const Script& script) {
    std::ostringstream out;
    out << "seed " << script.seed << "\nframes " << script.frames << "\nfps " << script.fps << "\n";
    for (const ScriptEvent& e : script.events) {
        out << e.frame;
        switch (e.kind) {
        case ScriptEvent::MOUSE: out << " mouse " << e.x << " " << e.y << " " << (e.down ? 1 : 0); break;
        case ScriptEvent::KEY: out << " key " << e.key << " " << (e.down ? 1 : 0); break;
        case ScriptEvent::NAME: out << " name " << e.waitMs << " " << e.name; break;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace replay
