/*
 * Steps a new player through the hints, frame by frame, if OnStart finds no stored flag saying the
 * guide is done. OnFrame first checks the hint on screen against what the player has just done,
 * then measures how far the live obstacles are, then picks the next hint. Show is where Current
 * and the visible text change together, so the checks at the top of a frame judge a hint put up by
 * an earlier one. Once every entry of Done is set, Finish stores the flag and ends the guiding.
 */
#include "game/menus/FirstFlightGuide.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Render.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/shop/PlayerPrefsX.h"

namespace game {

namespace {

constexpr std::string_view kObstacleTag = "Obstacle";

// The plane that flies, its position and whether the touch is held.
struct Pilot {
  const engine::GameObject* plane = nullptr;
  bool holding = false;
};

// WrightMovement's plane is asked first, and PlaneMovement's counts only when that one is not
// live. With neither live, `plane` stays null and OnFrame hides the hint.
Pilot CurrentPilot() {
  if (WrightMovement* w = WrightMovement::instance; w && w->Object().IsLive())
    return {&w->Object(), w->Fly};
  if (PlaneMovement* p = PlaneMovement::instance; p && p->Object().IsLive())
    return {&p->Object(), p->Fly};
  return {};
}

// Zero inside the box, since the clamp then returns p itself. For a box spanning 0 to 2 on each
// axis and p at (5, 1, 1), the nearest point is (2, 1, 1) and the result 3.
float DistanceTo(const engine::Bounds& b, engine::Vec3 p) {
  return glm::length(glm::clamp(p, b.min, b.max) - p);
}

}  // namespace

void FirstFlightGuide::OnStart() {
  const engine::SettingsStore* store = GetWorld().services.settings;
  Active = store && !PlayerPrefsX::GetBool(*store, GuideKeys::kGuideDone);
  // Room for the longest line now, so changing hints mid-flight allocates nothing.
  if (HintText) {
    size_t longest = 0;
    for (std::string_view t : kHintTexts) longest = std::max(longest, t.size());
    HintText->SetText(std::string(longest, ' '));
    HintText->SetText("");
  }
  Show(-1);
}

void FirstFlightGuide::OnFrame() {
  if (!Active) return;
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  const Pilot pilot = CurrentPilot();
  if (!gm->StartGame || gm->Demo || gm->Dead || !pilot.plane) {
    // Between flights nothing is shown; a hint half done starts over next flight.
    Show(-1);
    return;
  }

  // What the player has just done about the hint on screen.
  if (Current == kHold && pilot.holding) Done[kHold] = true;
  if (Current == kRelease && !pilot.holding) Done[kRelease] = true;
  if (Current == kOwnColour && gm->Score > scoreAtOwnHint_) Done[kOwnColour] = true;

  // The nearest obstacle, and whether it wears the plane's colour.
  const bool paletteOk = gm->ColorIndex >= 0 && size_t(gm->ColorIndex) < gm->Colors.size() &&
                         gm->Colors[size_t(gm->ColorIndex)];
  const engine::Color mine =
      paletteOk ? gm->Colors[size_t(gm->ColorIndex)]->baseColor : engine::Color(-1);
  const engine::Vec3 at = pilot.plane->Position();
  engine::GameObject* nearest = nullptr;
  bool nearestOwn = false;
  float best = kNearDistance;
  float avoidingDistance = 1e9f;
  for (engine::Renderer* r : GetWorld().liveRenderers) {
    if (!r->IsLive() || r->Object().Tag() != kObstacleTag) continue;
    const float d = DistanceTo(r->WorldBounds(), at);
    // Measured before the nearest test: with the avoided obstacle at 10 and another already found
    // at 5, skipping it first would leave 1e9 here and count it as avoided.
    if (&r->Object() == avoiding_) avoidingDistance = d;
    if (d >= best) continue;
    const engine::Material* m = r->EffectiveMaterial();
    best = d;
    nearest = &r->Object();
    nearestOwn = m && engine::ColorsEqual(m->baseColor, mine);
  }
  // An obstacle of another colour left behind (or broken by a boost) is one avoided.
  if (Current == kOtherColour && avoidingDistance >= kNearDistance) Done[kOtherColour] = true;

  if (std::all_of(Done.begin(), Done.end(), [](bool d) { return d; })) {
    Finish();
    return;
  }
  if (!Done[kHold]) return Show(kHold);
  if (!Done[kRelease]) return Show(kRelease);
  // This hint holds until its obstacle is out of range or gone, even if one of the plane's own
  // colour comes nearer meanwhile.
  if (Current == kOtherColour && !Done[kOtherColour]) return;
  if (nearest && !nearestOwn && !Done[kOtherColour]) {
    avoiding_ = nearest;
    return Show(kOtherColour);
  }
  if (nearest && nearestOwn && !Done[kOwnColour]) {
    // The baseline is the score as the hint comes up: taken at 7, a later score of 8 marks the
    // hint done.
    if (Current != kOwnColour) scoreAtOwnHint_ = gm->Score;
    return Show(kOwnColour);
  }
  Show(-1);
}

void FirstFlightGuide::Show(int hint) {
  if (hint != kOtherColour) avoiding_ = nullptr;
  if (hint == Current) return;
  Current = hint;
  if (HintPlate) HintPlate->SetActive(hint >= 0);
  if (!HintText) return;
  HintText->Object().SetActive(hint >= 0);
  if (hint >= 0) HintText->SetText(kHintTexts[size_t(hint)]);
}

void FirstFlightGuide::Finish() {
  Show(-1);
  Active = false;
  if (engine::SettingsStore* store = GetWorld().services.settings) {
    PlayerPrefsX::SetBool(*store, GuideKeys::kGuideDone, true);
    store->Save();
  }
}

void FirstFlightGuide::Reflect(engine::Reflector& r) {
  r.Field("HintText", HintText);
  r.Field("HintPlate", HintPlate);
  r.Field("Active", Active);
  r.Field("Current", Current);
}

}  // namespace game
