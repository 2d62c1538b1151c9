#pragma once
// The first flight on a fresh install teaches itself: a line of text at a time,
// each when it matters and gone once the player has done it. Hold to climb,
// let go to sink; then, as obstacles come near, fly through your own colour
// and keep away from the others. When all four are done the guide stores
// "GuideDone" and never shows again; erasing the settings brings it back.
// The menu already starts a flight with a tap anywhere, so a new player is
// flying before any other screen is in reach.

#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/UI.h"
#include "game/shop/SaveKeys.h"

namespace engine {
class GameObject;
}

namespace game {

struct GuideKeys {
  static constexpr SaveKey kGuideDone{
      .name = "GuideDone", .kind = KeyKind::Bool, .owner = "FirstFlightGuide"};
};

class FirstFlightGuide final : public engine::Component {
  SKY_COMPONENT(FirstFlightGuide)
 public:
  enum Hint : int { kHold, kRelease, kOwnColour, kOtherColour, kHintCount };
  // What each hint says, in hint order.
  static constexpr std::array<std::string_view, kHintCount> kHintTexts = {
      "Hold to climb", "Let go to sink", "Fly through your colour", "Avoid other colours"};
  // An obstacle this close to the plane (metres) is the one a colour hint is about.
  static constexpr float kNearDistance = 16;

  // ---- set in the scene ----
  engine::Text* HintText = nullptr;
  engine::GameObject* HintPlate = nullptr;  // shown with the hint; may be none
  // ---- state ----
  bool Active = false;  // guiding this launch
  int Current = -1;     // the hint shown, or -1
  std::array<bool, kHintCount> Done{};

  // Decides whether to guide: only while no "GuideDone" is stored.
  void OnStart() override;
  // Picks the hint that matters now and notices what the player has done.
  void OnFrame() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Show(int hint);
  void Finish();
  int scoreAtOwnHint_ = -1;          // the score when the own-colour hint came up
  engine::GameObject* avoiding_ = nullptr;  // the other-coloured obstacle the hint is about
};

}  // namespace game
