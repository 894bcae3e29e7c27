// The mixer's tune loads and frees as the layer reaches them (see MixerCalls.h); linked with
// -Wl,--wrap=Mix_LoadMUSType_RW -Wl,--wrap=Mix_FreeMusic.
#include "MixerCalls.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

extern "C" Mix_Music* __real_Mix_LoadMUSType_RW(SDL_RWops* source, Mix_MusicType type, int freeSource);
extern "C" void __real_Mix_FreeMusic(Mix_Music* music);

namespace {

std::atomic<int> g_hold{0};
std::atomic<int> g_running{0};
std::atomic<int> g_most{0};

// Counts the call as running for its whole length, held as long as asked.
class Running {
public:
    Running() {
        const int now = ++g_running;
        int most = g_most.load();
        while (now > most && !g_most.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(g_hold.load()));
    }
    ~Running() { --g_running; }
};

}  // namespace

extern "C" Mix_Music* __wrap_Mix_LoadMUSType_RW(SDL_RWops* source, Mix_MusicType type, int freeSource) {
    Running running;
    return __real_Mix_LoadMUSType_RW(source, type, freeSource);
}

extern "C" void __wrap_Mix_FreeMusic(Mix_Music* music) {
    Running running;
    __real_Mix_FreeMusic(music);
}

namespace mixercalls {

void HoldEachCall(int milliseconds) { g_hold = std::max(0, milliseconds); }

void Reset() { g_most = 0; }

int MostAtOnce() { return g_most.load(); }

}  // namespace mixercalls
