// dmusic: what the layer checks in a sound file before the mixer or the synthesizer gets it.
#pragma once

#include <SDL.h>

#include <vector>

namespace layer {

// Why a WAV file is not one that a sound card plays as it stands (PCM of 1 or 2 channels, 8 or 16
// bits, 4,000 to 192,000 samples a second, every chunk within the file); NULL when it is one.
const char* WaveProblem(const std::vector<Uint8>& bytes);

// Why a file is not a Standard MIDI File that the synthesizer plays: its header, every chunk within
// the file, timing in ticks a beat (not SMPTE frames), and every track a stream of whole events up to
// its end; NULL when it is one.
const char* MidiProblem(const std::vector<Uint8>& bytes);

// Whether the file begins as a file of that kind does, whatever its problems.
bool LooksLikeWave(const std::vector<Uint8>& bytes);
bool LooksLikeMidi(const std::vector<Uint8>& bytes);

}  // namespace layer
