#pragma once

// The seed of a game that a test starts: the game seeds rand() from time() as it starts, and the
// programs of the game's tests are linked with time() wrapped (zvtestseed), so that while a seed is
// set time() answers it, and a game plays the same on every run.
namespace testsupport {

void SetStartSeed(unsigned seed);
// time() tells the time again.
void ClearStartSeed();

}  // namespace testsupport
