/*
 * Runs the wipe once, when the component starts; a world without a settings store is left alone.
 */
#include "game/shop/SettingsEraser.h"

#include "engine/SettingsStore.h"
#include "engine/World.h"

namespace game {

void SettingsEraser::OnStart() {
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  store->DeleteAll();
  store->Save();
}

}  // namespace game
