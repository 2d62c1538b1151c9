#pragma once
// Wipes the settings store for a fresh start: crystals, stages, planes and
// skies bought, switches. The save files of bought colours and textures are
// not the store's and stay where they are. No game scene carries this; the
// app's --erase-settings runs a scene of its own that does.

#include "engine/Component.h"

namespace game {

class SettingsEraser final : public engine::Component {
  SKY_COMPONENT(SettingsEraser)
 public:
  // Erases every key and flushes, so the wipe holds even if the app is
  // killed right after.
  void OnStart() override;
};

}  // namespace game
