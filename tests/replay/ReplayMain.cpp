// zorvane_replay: plays a seeded game from a script of input, with a steady clock, and prints one
// digest line per frame, or compares them with a digest file and names the first frame that differs
// (on standard output, exit status 1).
//   zorvane_replay SCRIPT [--seed N] [--frames N] [--fps N] [--ranking DIR] [--out FILE]
//                         [--expect FILE] [--hint TEXT] [--record FILE] [--aim]
// --record writes the input that was played as a script. --aim plays the mouse itself, aiming at
// the falling turtles; the script's mouse lines are left out.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ReplayAim.h"
#include "ReplayApp.h"
#include "ReplayDigest.h"
#include "ReplayHooks.h"
#include "ReplayScript.h"

namespace {

const DWORD kClockStart = 1000;  // what timeGetTime answers when the game starts

struct Options {
    std::string script;
    std::string ranking = ".";
    std::string out;
    std::string expect;
    std::string hint;
    std::string record;
    long long seed = -1;
    int frames = -1;
    int fps = -1;
    bool aim = false;
};

int Usage(const char* why) {
    std::fprintf(stderr, "zorvane_replay: %s\n", why);
    std::fprintf(stderr,
                 "usage: zorvane_replay SCRIPT [--seed N] [--frames N] [--fps N] [--ranking DIR] [--out FILE] "
                 "[--expect FILE] [--hint TEXT] [--record FILE] [--aim]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) o->seed = std::strtoll(argv[++i], NULL, 10);
        else if (arg == "--frames" && hasValue) o->frames = std::atoi(argv[++i]);
        else if (arg == "--fps" && hasValue) o->fps = std::atoi(argv[++i]);
        else if (arg == "--ranking" && hasValue) o->ranking = argv[++i];
        else if (arg == "--out" && hasValue) o->out = argv[++i];
        else if (arg == "--expect" && hasValue) o->expect = argv[++i];
        else if (arg == "--hint" && hasValue) o->hint = argv[++i];
        else if (arg == "--record" && hasValue) o->record = argv[++i];
        else if (arg == "--aim") o->aim = true;
        else if (!arg.empty() && arg[0] != '-' && o->script.empty()) o->script = arg;
        else return false;
    }
    return !o->script.empty();
}

// The digest lines of a file, without comment lines and line ends.
bool ReadDigest(const std::string& path, std::vector<std::string>* lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines->push_back(line);
    }
    return true;
}

// The path made absolute, so that it still names the same file after the replay enters its folder.
std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
#ifdef _WIN32
    char full[MAX_PATH];
    return GetFullPathNameA(path.c_str(), MAX_PATH, full, NULL) > 0 ? std::string(full) : path;
#else
    char* full = realpath(path.c_str(), NULL);
    if (full == NULL) {
        // A file yet to be written: its folder is made absolute.
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        char* dir = realpath(folder.c_str(), NULL);
        if (dir == NULL) return path;
        std::string made = std::string(dir) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
        std::free(dir);
        return made;
    }
    std::string made = full;
    std::free(full);
    return made;
#endif
}

// The script lines that turn the input of one frame into that of the next.
void RecordChanges(int frame, const replay::Input& from, const replay::Input& to, std::vector<replay::ScriptEvent>* events) {
    if (frame == 1 || from.x != to.x || from.y != to.y || from.left != to.left) {
        replay::ScriptEvent e;
        e.frame = frame;
        e.kind = replay::ScriptEvent::MOUSE;
        e.x = to.x;
        e.y = to.y;
        e.down = to.left;
        events->push_back(e);
    }
    for (int key = 0; key < 256; ++key) {
        if (from.keys[key] == to.keys[key]) continue;
        replay::ScriptEvent e;
        e.frame = frame;
        e.kind = replay::ScriptEvent::KEY;
        e.key = key;
        e.down = to.keys[key] != 0;
        events->push_back(e);
    }
}

// Hands the waiting messages to their windows, as the game's loop does before each frame; false once
// the quit message has come.
bool PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

const char kLegend[] =
    "# frame sSCENE pPLAYING cCATCHES | tSLOT:KIND:STATE:FLAGS:X,Y ... | eSLOT:KIND:X,Y ... | uSLOT:X,Y ...\n"
    "# turtle FLAGS: 1 touched, 2 updated while the game stands still, 4 knocked; STATE 0 for a walking turtle\n";

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, &o)) return Usage("bad arguments");
    replay::Script script;
    std::string error;
    if (!replay::LoadScript(o.script, &script, &error)) return Usage(error.c_str());
    if (o.seed >= 0) script.seed = static_cast<unsigned>(o.seed);
    if (o.frames >= 0) script.frames = o.frames;
    if (o.fps > 0) script.fps = o.fps;

    std::vector<std::string> expected;
    if (!o.expect.empty() && !ReadDigest(o.expect, &expected)) return Usage(("cannot read " + o.expect).c_str());
    const std::string outPath = Absolute(o.out);
    const std::string recordPath = Absolute(o.record);
    if (!replay::EnterFolder(o.ranking)) return Usage(("cannot enter " + o.ranking).c_str());

    const std::string missing = replay::InstallHooks(script.seed);
    if (!missing.empty()) std::fprintf(stderr, "zorvane_replay: the program does not call %s\n", missing.c_str());
    replay::SetClock(kClockStart);

    replay::ReplayApp* app = new replay::ReplayApp();
    app->Init();

    std::string digest = kLegend;
    replay::Input input;
    replay::Input previous;
    replay::Aim aim;
    replay::Script recorded = script;
    recorded.events.clear();
    size_t next = 0;
    int differs = 0;
    int played = 0;
    for (int frame = 1; frame <= script.frames && differs == 0; ++frame) {
        for (; next < script.events.size() && script.events[next].frame <= frame; ++next) {
            const replay::ScriptEvent& e = script.events[next];
            if (e.kind == replay::ScriptEvent::MOUSE) {
                if (o.aim) continue;
                input.x = e.x;
                input.y = e.y;
                input.left = e.down;
            } else if (e.kind == replay::ScriptEvent::KEY) {
                input.keys[e.key] = e.down ? 0x80 : 0;
            } else {
                replay::SetPendingName(e.name, e.waitMs);
                recorded.events.push_back(e);
                recorded.events.back().frame = frame;
            }
        }
        if (o.aim) input = aim.Next(input);
        RecordChanges(frame, previous, input, &recorded.events);
        previous = input;
        replay::SetInput(app->GetHWND(), input);
        const long long elapsed = static_cast<long long>(frame) * 1000 / script.fps;
        replay::SetClock(kClockStart + static_cast<DWORD>(elapsed) + replay::DialogTime());
        if (!PumpMessages()) break;
        app->Frame();
        played = frame;

        const std::string line = replay::Digest(*app, frame);
        digest += line + "\n";
        if (!o.expect.empty()) {
            const size_t at = static_cast<size_t>(frame - 1);
            if (at >= expected.size() || expected[at] != line) {
                differs = frame;
                std::printf("zorvane_replay: %s differs from %s at frame %d\n  expected: %s\n  replayed: %s\n",
                             o.script.c_str(), o.expect.c_str(), frame,
                             at < expected.size() ? expected[at].c_str() : "(no such frame)", line.c_str());
            }
        }
    }

    app->Shutdown();
    delete app;

    if (!o.record.empty()) {
        std::ofstream file(recordPath, std::ios::binary);
        file << "# Recorded by zorvane_replay" << " from " << o.script << "\n"
             << replay::FormatScript(recorded);
        if (!file) return Usage(("cannot write " + o.record).c_str());
    }
    if (!o.out.empty()) {
        FILE* file = std::fopen(outPath.c_str(), "wb");
        if (file == NULL) return Usage(("cannot write " + o.out).c_str());
        std::fwrite(digest.data(), 1, digest.size(), file);
        std::fclose(file);
    } else if (o.expect.empty()) {
        std::fwrite(digest.data(), 1, digest.size(), stdout);
    }

    if (!o.expect.empty() && differs == 0 && static_cast<size_t>(played) != expected.size()) {
        differs = played + 1;
        std::printf("zorvane_replay: %s played %d frames, %s has %d\n", o.script.c_str(), played,
                     o.expect.c_str(), static_cast<int>(expected.size()));
    }
    if (differs != 0) {
        if (!o.hint.empty()) std::printf("%s\n", o.hint.c_str());
        return 1;
    }
    return 0;
}
