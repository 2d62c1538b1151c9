#include "platform/desktop/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {
constexpr float kStrength = 0.75f;
constexpr Uint16 kMotor = 0xC000;  // the same firmness on a controller's motors
}  // namespace

SdlHaptics::SdlHaptics() {
  pulses_.reserve(kKeptPulses);
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems_ |= SDL_INIT_HAPTIC;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else {
        SDL_HapticClose(h);
      }
    }
  }
  if (!haptic_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    subsystems_ |= SDL_INIT_GAMECONTROLLER;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (!c) continue;
      if (SDL_GameControllerHasRumble(c)) {
        controller_ = c;
      } else {
        SDL_GameControllerClose(c);
      }
    }
  }
}

SdlHaptics::~SdlHaptics() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void SdlHaptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  // A bad length from data must not leave a pad rumbling for minutes.
  const int ms = std::min(milliseconds, kLongestMs);
  if (haptic_ && SDL_HapticRumblePlay(haptic_, kStrength, Uint32(ms)) == 0) return;
  if (controller_ && SDL_GameControllerRumble(controller_, kMotor, kMotor, Uint32(ms)) == 0) return;
  // No device (or it went away): keep what was asked for, so it can still be seen.
  if (pulses_.size() == kKeptPulses) pulses_.erase(pulses_.begin());
  pulses_.push_back(milliseconds);
}

}  // namespace platform
