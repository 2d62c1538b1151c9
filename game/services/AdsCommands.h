#pragma once
// Console commands for the advertisements and the device clock:
//   ads          {"ads": {"interstitial": STATE, "rewarded": STATE, "fill": P}}
//                STATE is "none", "loading", "loaded" or "showing"
//   ads fill P   the local network's fill rate, 0 to 1, for the next loads
//   ads watch    the advertisement on screen ends as watched to the end
//   ads close    the advertisement on screen closes early
//   clock S      moves the device clock by S seconds (negative: back);
//                prints {"clock": SECONDS}, the reading since the start of year 1

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/services/LocalAdNetwork.h"

namespace game {

// Adds `ads` and `clock`; false if a name was taken.
bool RegisterAdsCommands(engine::Console& console, LocalAdNetwork& network,
                         engine::ClockShift& clock);

}  // namespace game
