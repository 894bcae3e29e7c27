// msvcrt: rand and srand with the Microsoft C runtime's generator, in place of the C library's.
// The same seed gives the same sequence as the Windows programs. Both are hidden: the programs do not
// export them, so shared libraries (FluidSynth fills its dither table with rand when audio opens) keep
// the C library's generator and draw nothing from the game's.

namespace {
unsigned int g_state = 1;  // as if srand(1) had been called
}  // namespace

extern "C" __attribute__((visibility("hidden"))) void srand(unsigned int seed) noexcept {
    g_state = seed;
}

extern "C" __attribute__((visibility("hidden"))) int rand(void) noexcept {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}
