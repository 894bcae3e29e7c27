#pragma once

// The dmusic tests' program is linked with the mixer's tune loads and frees wrapped
// (Mix_LoadMUSType_RW, Mix_FreeMusic), so that a test can tell how many ran at once.
namespace mixercalls {

// From now on each load or free of a tune takes at least this many milliseconds (0: as it is).
void HoldEachCall(int milliseconds);
// Starts counting again.
void Reset();
// The most loads and frees of tunes that have run at the same time since Reset.
int MostAtOnce();

}  // namespace mixercalls
