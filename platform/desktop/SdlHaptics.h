#pragma once
// Vibration on the desktop: a rumble device (a joystick or a game controller)
// if one is plugged in when the game starts. Without one the pulses are kept,
// the latest ones only, so they can still be looked at.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Services.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace platform {

class SdlHaptics final : public engine::Haptics {
 public:
  static constexpr size_t kKeptPulses = 256;
  static constexpr int kLongestMs = 2000;

  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  // A pulse of the given length at a firm strength; 0 and below do nothing,
  // and a pulse is never longer than kLongestMs.
  void Vibrate(int milliseconds) override;

  // A rumble device was found and opened.
  bool HasDevice() const { return haptic_ != nullptr || controller_ != nullptr; }
  // The pulses that had no device to go to, oldest first (at most kKeptPulses).
  const std::vector<int>& Pulses() const { return pulses_; }
  void ClearPulses() { pulses_.clear(); }

 private:
  uint32_t subsystems_ = 0;  // the SDL parts this opened, to close again
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
  std::vector<int> pulses_;
};

}  // namespace platform
