#pragma once

// One line per frame that sums up the game's state, the same on every build that plays the same game.
#include <string>

namespace replay {

class ReplayApp;

// "FRAME sSCENE pPLAYING cCATCHES", then each live turtle (slot, kind, flight state, flags), effect
// and puff, each with its position in 1/100 px.
std::string Digest(ReplayApp& app, int frame);

// A position rounded to 1/100 pixel, as digits: "-12.35".
std::string Hundredths(float value);

}  // namespace replay
