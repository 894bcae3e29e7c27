// time() as the game's tests see it (see StartSeed.h); linked with -Wl,--wrap=time.
#include "support/StartSeed.h"

#include <ctime>

namespace {

bool g_set = false;
unsigned g_seed = 0;

}  // namespace

extern "C" time_t __real_time(time_t* out);

extern "C" time_t __wrap_time(time_t* out) {
    if (!g_set) return __real_time(out);
    if (out != nullptr) *out = static_cast<time_t>(g_seed);
    return static_cast<time_t>(g_seed);
}

namespace testsupport {

void SetStartSeed(unsigned seed) {
    g_seed = seed;
    g_set = true;
}

void ClearStartSeed() {
    g_set = false;
}

}  // namespace testsupport
