#pragma once
// The outcome of checking one submitted replay, as the API reports it.

#include <cstdint>
#include <string>

namespace server {

struct Verdict {
  bool ok = false;
  std::string code;     // the API's error code when not ok ("score_mismatch", ...)
  std::string message;  // a sentence for the player or the developer
  int32_t score = 0;    // the score the replay earned, when ok
  uint32_t frames = 0;  // frames flown
};

}  // namespace server
