#pragma once
// Colour-blind play. Two menu switches: patterns (each palette colour carries
// its own surface mark, so matching works by shape too) and the high-contrast
// palette (five colours that stay apart under the common colour deficiencies).
// Both only change what is drawn: the hit rule keeps comparing the palette's
// own colours, so nothing the game judges moves when a switch is pressed.

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/UI.h"
#include "game/shop/SaveKeys.h"

namespace game {

// Shown in place of the palette's five colours, slot for slot (vermilion,
// yellow, pink, blue, navy). Under protanopia, deuteranopia and tritanopia
// (Machado 2009, full severity) and in normal vision every pair stays at least
// kContrastMinDeltaE apart in CIELAB; the test measures it.
inline constexpr std::array<engine::Vec3, 5> kHighContrastPalette = {{
    {0.84f, 0.37f, 0.0f},
    {0.95f, 0.9f, 0.25f},
    {1.0f, 0.6f, 0.8f},
    {0.0f, 0.45f, 0.7f},
    {0.1f, 0.12f, 0.35f},
}};
// Colours closer than this (CIE76) are easy to mix up in a moving scene.
inline constexpr float kContrastMinDeltaE = 20;

// Keys beyond the game's original table, kept apart from it.
struct AssistKeys {
  static constexpr SaveKey kPatterns{
      .name = "Patterns", .kind = KeyKind::Bool, .owner = "ColourAssist"};
  static constexpr SaveKey kHighContrast{
      .name = "HighContrast", .kind = KeyKind::Bool, .owner = "ColourAssist"};
  static constexpr std::array<SaveKey, 2> kAll = {kPatterns, kHighContrast};
};

class ColourAssist final : public engine::Component {
  SKY_COMPONENT(ColourAssist)
 public:
  // ---- set in the scene ----
  engine::Image* PatternsImage = nullptr;
  engine::Image* ContrastImage = nullptr;
  std::string PatternsOn;  // sprite names
  std::string PatternsOff;
  std::string ContrastOn;
  std::string ContrastOff;
  // ---- state; both off on a fresh install, for the look ----
  bool Patterns = false;
  bool HighContrast = false;

  // Loads both stored flags and shows them (icons and the drawn palette).
  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

  // The patterns switch: flips the flag, its icon and its key.
  void PatternsToggle();
  // The high-contrast switch: flips the flag, its icon and its key.
  void ContrastToggle();
  // Writes the palette's look for the renderer from the run state's colours
  // and the two flags.
  void Apply();

 private:
  void Save(const SaveKey& key, bool value);
};

}  // namespace game
