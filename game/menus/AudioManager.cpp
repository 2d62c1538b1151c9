#include "game/menus/AudioManager.h"

#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {

AudioManager* AudioManager::AMInstance = nullptr;

void AudioManager::OnCreate() {
  AMInstance = this;
  if (!GameMix) GameMix = &GetWorld().Mixer();
}

void AudioManager::OnStart() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  if (!store || !store->HasKey(SaveKeys::kAudioStatus)) return;
  const bool on = PlayerPrefsX::GetBool(*store, SaveKeys::kAudioStatus);
  if (GameManager* gm = GameManager::ManagerInstance) gm->AudioStatus = on;
  SetVolume("MasterVolume", on);
  MasterOn = on;
}

void AudioManager::OnDestroy() {
  if (AMInstance == this) AMInstance = nullptr;
}

void AudioManager::AudioToggle() {
  MasterOn = !MasterOn;
  SetVolume("MasterVolume", MasterOn);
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
