/*
 * Turns the sound switches into mixer volumes. The stored flag is applied twice: on creation to
 * the mixer alone, then at start to both the mixer and the run state in GameManager. Each switch
 * flips a remembered flag and writes the matching volume as fully on or silent, so the next press
 * goes by the flag and never reads the mixer back.
 */
#include "game/menus/AudioManager.h"

#include <optional>

#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {

AudioManager* AudioManager::AMInstance = nullptr;

namespace {

// The stored sound flag, if the store holds one.
std::optional<bool> StoredSound(const engine::World& world) {
  const engine::SettingsStore* store = world.services.settings;
  // A missing store or key gives nullopt, which is not the same as a stored off: callers then
  // leave the volume as it is instead of muting a fresh install.
  if (!store || !store->HasKey(SaveKeys::kAudioStatus)) return std::nullopt;
  return PlayerPrefsX::GetBool(*store, SaveKeys::kAudioStatus);
}

}  // namespace

void AudioManager::OnCreate() {
  AMInstance = this;
  if (!GameMix) GameMix = &GetWorld().Mixer();
  // The music starts with the scene, before any first frame: the stored
  // switch must reach the mixer first, or a player who turned the sound off
  // hears the music at full volume until the first frame ends.
  if (const auto on = StoredSound(GetWorld())) SetMaster(*on);
}

void AudioManager::OnStart() {
  const auto on = StoredSound(GetWorld());
  if (!on) return;
  if (GameManager* gm = GameManager::ManagerInstance) gm->AudioStatus = *on;
  SetMaster(*on);
}

void AudioManager::SetMaster(bool on) {
  SetVolume("MasterVolume", on);
  MasterOn = on;
}

// A newer manager may have taken the pointer since, so only its current owner clears it.
void AudioManager::OnDestroy() {
  if (AMInstance == this) AMInstance = nullptr;
}

void AudioManager::AudioToggle() {
  SetMaster(!MasterOn);
}

void AudioManager::MusicToggle() {
  MasterOn = !MasterOn;
  SetVolume("MusicVolume", MasterOn);
}

void AudioManager::SFXToggle() {
  SFXOn = !SFXOn;
  SetVolume("SFXVolume", SFXOn);
}

void AudioManager::SetVolume(const char* parameter, bool on) {
  if (GameMix) GameMix->SetFloat(parameter, on ? kOnDb : kOffDb);
}

void AudioManager::Reflect(engine::Reflector& r) {
  // The mixer is reported as an object of parameter names and decibel values, or null without a
  // mixer, so the volumes really set can be compared with the two flags below.
  r.Value("GameMix", [this] {
    if (!GameMix) return engine::Json(nullptr);
    engine::Json params = engine::Json::object();
    for (const auto& [name, db] : GameMix->Parameters()) params[name] = engine::FloatJson(db);
    return params;
  });
  r.Field("SFXSource", SFXSource);
  r.Field("CrystalSource", CrystalSource);
  r.Field("CrystalCollection", CrystalCollection);
  r.Field("Loss", Loss);
  r.Field("MagnetCollection", MagnetCollection);
  r.Field("Boost", Boost);
  r.Field("Shield", Shield);
  r.Field("MagnetDisengage", MagnetDisengage);
  r.Field("ShieldDisengage", ShieldDisengage);
  r.Field("LightningCollection", LightningCollection);
  r.Field("MasterOn", MasterOn);
  r.Field("SFXOn", SFXOn);
  r.Field("AMInstance", AMInstance);

  r.Op("AudioToggle", this, &AudioManager::AudioToggle);
  r.Op("MusicToggle", this, &AudioManager::MusicToggle);
  r.Op("SFXToggle", this, &AudioManager::SFXToggle);
}

}  // namespace game
