#pragma once
// The game's sound desk: the mixer with its three exposed volumes, the two
// shared sources every hit and pick-up plays on, and the shared clips. The
// sound switch in the menu flips the master volume here while UIManager flips
// the icon and the stored flag; both start from on, so they stay in step.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace game {

class AudioManager final : public engine::Component {
  SKY_COMPONENT(AudioManager)
 public:
  // Every exposed volume is either fully on or silent.
  static constexpr float kOnDb = 0.0f;
  static constexpr float kOffDb = -80.0f;

  // ---- fields, in declared order; references are set in the scene ----
  engine::AudioMixer* GameMix = nullptr;  // none: the world's mixer
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioSource* CrystalSource = nullptr;
  engine::AudioClipRef CrystalCollection;
  engine::AudioClipRef Loss;
  engine::AudioClipRef MagnetCollection;
  engine::AudioClipRef Boost;  // nothing plays it
  engine::AudioClipRef Shield;
  engine::AudioClipRef MagnetDisengage;
  engine::AudioClipRef ShieldDisengage;
  engine::AudioClipRef LightningCollection;
  bool MasterOn = true;
  bool SFXOn = true;

  static AudioManager* AMInstance;

  // Also applies the stored sound flag to the master volume already, so no
  // sound that starts with the scene is heard before it.
  void OnCreate() override;
  // Applies the stored sound flag to the run state and the master volume;
  // with no stored flag the sound stays on.
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Flips "MasterVolume" between on and silent.
  void AudioToggle();
  // Flips "MusicVolume", sharing the master's flag: after a master switch the
  // music switch goes the same way the master would.
  void MusicToggle();
  // Flips "SFXVolume".
  void SFXToggle();

 private:
  void SetVolume(const char* parameter, bool on);
  // "MasterVolume" and MasterOn, which mirrors it.
  void SetMaster(bool on);
};

}  // namespace game
