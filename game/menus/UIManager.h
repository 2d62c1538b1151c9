#pragma once
// The menu's sound and vibration switches: their icons, the shared flags on
// the run state and the stored keys. The sound switch also calls
// AudioManager::AudioToggle (bound in the scene); this class only keeps the
// icon, the flag and the key.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/UI.h"

namespace game {

class UIManager final : public engine::Component {
  SKY_COMPONENT(UIManager)
 public:
  // The sound-off icon is drawn larger than the on icon, which fills its box.
  static constexpr float kAudioOffScale = 1.5f;
  // The length of the sample pulse given when vibration is switched on.
  static constexpr int kSamplePulseMs = 5;

  // ---- fields, in declared order; set in the scene ----
  engine::Image* AudioImage = nullptr;
  engine::Image* VibrationImage = nullptr;
  std::string AudioOn;  // sprite names
  std::string AudioOff;
  std::string VibrationOn;
  std::string VibrationOff;
  bool Audio = true;
  bool Vibrations = true;
  // The pause panel's copies of the two switches: the same flags and keys,
  // their icons kept in step with the menu's (may be null).
  engine::Image* PauseAudioImage = nullptr;
  engine::Image* PauseVibrationImage = nullptr;

  // Loads both stored flags and sets the icons; an absent key leaves that
  // switch on, as the scene shows it.
  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

  // The sound switch: flips the icon (and its size), the flag and the key.
  void AudioSpriteSwap();
  // The vibration switch: flips the icon, the flag and the key; switching on
  // gives one short pulse so the player feels what was chosen.
  void VibrationToggler();

 private:
  void ShowAudio(bool on, bool resize);
  void ShowVibration(bool on);
  void SaveFlag(std::string_view key, bool value);
};

}  // namespace game
