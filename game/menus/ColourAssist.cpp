/*
 * Loads two display flags, lets the menu switches flip and store them, and rebuilds the palette
 * look the renderer draws from. Loading and both switches end in Apply, which derives the icons
 * and the look afresh from the flags and GameManager's colours. Code that sets a flag directly
 * must therefore call Apply before the change shows.
 */
#include "game/menus/ColourAssist.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"

namespace game {

void ColourAssist::OnStart() {
  if (const engine::SettingsStore* store = GetWorld().services.settings) {
    Patterns = PlayerPrefsX::GetBool(*store, AssistKeys::kPatterns);
    HighContrast = PlayerPrefsX::GetBool(*store, AssistKeys::kHighContrast);
  }
  Apply();
}

void ColourAssist::PatternsToggle() {
  Patterns = !Patterns;
  Save(AssistKeys::kPatterns, Patterns);
  Apply();
}

void ColourAssist::ContrastToggle() {
  HighContrast = !HighContrast;
  Save(AssistKeys::kHighContrast, HighContrast);
  Apply();
}

void ColourAssist::Apply() {
  if (PatternsImage) PatternsImage->sprite = Patterns ? PatternsOn : PatternsOff;
  if (ContrastImage) ContrastImage->sprite = HighContrast ? ContrastOn : ContrastOff;
  engine::PaletteLook& look = GetWorld().Look().palette;
  // Starting from a default look means that without a GameManager only the patterns flag is
  // carried over, and no colours from an earlier call linger.
  look = {};
  look.patterns = Patterns;
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  const int n = int(std::min(gm->Colors.size(), size_t(engine::PaletteLook::kMax)));
  for (int i = 0; i < n; ++i) {
    // An empty material slot gets a placeholder colour of -1 instead of being skipped, so later
    // colours keep their own index.
    const engine::Color c = gm->Colors[size_t(i)] ? gm->Colors[size_t(i)]->baseColor : engine::Color(-1);
    look.colors[i] = c;
    // The replacement keeps the original alpha: with high contrast on, slot 0 is shown as (0.84,
    // 0.37, 0.0) with c.w. Slots past the fifth have no replacement and show their own colour.
    look.shown[i] = HighContrast && size_t(i) < kHighContrastPalette.size()
                        ? engine::Color(kHighContrastPalette[size_t(i)], c.w)
                        : c;
  }
  look.count = n;
}

void ColourAssist::Save(const SaveKey& key, bool value) {
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  PlayerPrefsX::SetBool(*store, key, value);
  store->Save();
}

void ColourAssist::Reflect(engine::Reflector& r) {
  r.Field("PatternsImage", PatternsImage);
  r.Field("ContrastImage", ContrastImage);
  r.Field("PatternsOn", PatternsOn);
  r.Field("PatternsOff", PatternsOff);
  r.Field("ContrastOn", ContrastOn);
  r.Field("ContrastOff", ContrastOff);
  r.Field("Patterns", Patterns);
  r.Field("HighContrast", HighContrast);

  r.Op("PatternsToggle", this, &ColourAssist::PatternsToggle);
  r.Op("ContrastToggle", this, &ColourAssist::ContrastToggle);
}

}  // namespace game
