/*
 * Passes single floats, ints and strings on to the settings store of the world this component
 * lives in. Callers can reach it through a static pointer, which the newest instance takes when it
 * is created. Each write looks the store up again, and in a world without one the value is dropped
 * without a message.
 */
#include "game/shop/SaveProgress.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

namespace game {

SaveProgress* SaveProgress::SaveInstance = nullptr;

void SaveProgress::OnCreate() {
  SaveInstance = this;
}

void SaveProgress::OnDestroy() {
  // A newer instance may have taken the pointer over, and an older one going away must not clear
  // it.
  if (SaveInstance == this) SaveInstance = nullptr;
}

void SaveProgress::SaveFloat(const std::string& key, float value) {
  // The store reads back exactly what was written, and no setting means
  // anything as NaN or infinity; `pref` refuses them the same way.
  if (!std::isfinite(value)) {
    engine::Log::Error("SaveFloat: " + key + " is not saved: " + std::to_string(value) +
                       " is not a finite float");
    return;
  }
  if (engine::SettingsStore* store = GetWorld().services.settings) store->SetFloat(key, value);
}

void SaveProgress::SaveInt(const std::string& key, int value) {
  if (engine::SettingsStore* store = GetWorld().services.settings) store->SetInt(key, value);
}

void SaveProgress::SaveString(const std::string& key, const std::string& value) {
  if (engine::SettingsStore* store = GetWorld().services.settings) store->SetString(key, value);
}

void SaveProgress::Reflect(engine::Reflector& r) {
  r.Field("SaveInstance", SaveInstance);
  r.Op("SaveFloat", this, &SaveProgress::SaveFloat);
  r.Op("SaveInt", this, &SaveProgress::SaveInt);
  r.Op("SaveString", this, &SaveProgress::SaveString);
}

}  // namespace game
