#pragma once
// What a submitted replay must prove before its score is kept: it was
// recorded under this build's rules, it is no longer than the frame cap, a
// daily one is that day's tower flown with a first flight's rules, and flown
// again by the game's own simulation it passes every checkpoint and ends with
// exactly the score claimed. Nothing here trusts the client but its inputs.
//
// Flying a replay uses the game's singletons and its shared random
// generator, so CheckReplay runs in a verifier process of its own, one replay
// at a time (see VerifierPool).

#include <cstdint>
#include <span>

#include "game/config/Config.h"
#include "server/Verdict.h"

namespace server {

struct CheckLimits {
  uint32_t maxFrames = 150000;  // over 40 minutes at 60 frames a second
};

// boardDay: the UTC day of a daily board, -1 for alltime.
Verdict CheckReplay(std::span<const uint8_t> bytes, int32_t claimedScore, int32_t boardDay,
                    const CheckLimits& limits, const game::Config& config);

}  // namespace server
