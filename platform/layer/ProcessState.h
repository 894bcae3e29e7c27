// Layer helper: what the layer keeps for the whole process, given back, so that a test program can run
// its tests one after another as if each had a process of its own.
#pragma once

namespace layer {

// Every window left goes without a message to it, with the window classes, the posted messages, a
// posted quit and a switched display mode; SDL's video ends (the next window starts it again under
// the environment of then: its driver and display), and the SDL events waiting are dropped; every
// file's trouble and every repeated line is said again; rand() draws as if never seeded.
void ResetProcessState();

}  // namespace layer
