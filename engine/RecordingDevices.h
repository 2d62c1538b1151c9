#pragma once
// Links and haptics that only record what was asked: the headless runner's
// devices and the guest sessions' (a playback opens nothing, buzzes nothing).

#include <string>
#include <string_view>
#include <vector>

#include "engine/Haptics.h"
#include "engine/Links.h"

namespace engine {

class RecordingLinks final : public Links {
 public:
  std::vector<std::string> opened;
  bool Open(std::string_view url) override;
};

class RecordingHaptics final : public Haptics {
 public:
  std::vector<int> pulses;
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
};

}  // namespace engine
