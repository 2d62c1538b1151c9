/*
 * Keeps each switch's state in its own flag, on the GameManager and in the settings store, with
 * the menu and pause icons drawn to match. OnStart copies stored values outward; a toggle flips
 * the local flag and pushes the result to the rest, so the local flag is what decides the next
 * state. A missing manager or store is skipped and the icons still change.
 */
#include "game/menus/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {

void UIManager::OnStart() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  GameManager* gm = GameManager::ManagerInstance;

  // The key is tested before it is read, so a switch with nothing stored keeps the scene's setting
  // and icon.
  if (store->HasKey(SaveKeys::kVibration)) {
    const bool on = PlayerPrefsX::GetBool(*store, SaveKeys::kVibration);
    if (gm) gm->Vibrate = on;
    Vibrations = on;
    ShowVibration(on);
  }
  if (store->HasKey(SaveKeys::kAudioStatus)) {
    const bool on = PlayerPrefsX::GetBool(*store, SaveKeys::kAudioStatus);
    if (gm) gm->AudioStatus = on;
    Audio = on;
    // A stored "on" keeps the icon at the size the scene gave it.
    ShowAudio(on, !on);
  }
}

void UIManager::AudioSpriteSwap() {
  const bool on = !Audio;
  ShowAudio(on, true);
  Audio = on;
  if (GameManager* gm = GameManager::ManagerInstance) gm->AudioStatus = on;
  SaveFlag(SaveKeys::kAudioStatus, on);
}

void UIManager::VibrationToggler() {
  const bool on = !Vibrations;
  ShowVibration(on);
  // The sample goes straight to the haptics: the manager's flag still holds the old "off" at this
  // point, so a pulse that obeyed it would stay silent.
  if (on)
    if (engine::Haptics* haptics = GetWorld().services.haptics) haptics->Vibrate(kSamplePulseMs);
  if (GameManager* gm = GameManager::ManagerInstance) gm->Vibrate = on;
  SaveFlag(SaveKeys::kVibration, on);
  Vibrations = on;
}

// With resize, both icons get a width and height scale of 1 for on or 1.5 for off; without it only
// the sprite changes and the current scale stands.
void UIManager::ShowAudio(bool on, bool resize) {
  for (engine::Image* image : {AudioImage, PauseAudioImage}) {
    if (!image) continue;
    image->sprite = on ? AudioOn : AudioOff;
    if (resize) {
      const float s = on ? 1.0f : kAudioOffScale;
      image->Object().SetLocalScale(engine::Vec3(s, s, 1));
    }
  }
}

void UIManager::ShowVibration(bool on) {
  for (engine::Image* image : {VibrationImage, PauseVibrationImage})
    if (image) image->sprite = on ? VibrationOn : VibrationOff;
}

void UIManager::SaveFlag(std::string_view key, bool value) {
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  PlayerPrefsX::SetBool(*store, key, value);
  // Save comes after the new value is set, so what is saved includes this toggle.
  store->Save();
}

void UIManager::Reflect(engine::Reflector& r) {
  r.Field("AudioImage", AudioImage);
  r.Field("VibrationImage", VibrationImage);
  r.Field("AudioOn", AudioOn);
  r.Field("AudioOff", AudioOff);
  r.Field("VibrationOn", VibrationOn);
  r.Field("VibrationOff", VibrationOff);
  r.Field("Audio", Audio);
  r.Field("Vibrations", Vibrations);
  r.Field("PauseAudioImage", PauseAudioImage);
  r.Field("PauseVibrationImage", PauseVibrationImage);

  r.Op("AudioSpriteSwap", this, &UIManager::AudioSpriteSwap);
  r.Op("VibrationToggler", this, &UIManager::VibrationToggler);
}

}  // namespace game
