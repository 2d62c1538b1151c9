// What must hold after every frame, whatever the player did. One line per rule
// in kInvariants; each check reads the game through its class-wide instances.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/ObjectPath.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/PlaneBoost.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/hits/ShieldBearer.h"
#include "game/menus/AudioManager.h"
#include "game/menus/UIManager.h"
#include "game/player/Flight.h"
#include "game/player/PlaneMovement.h"
#include "game/player/PlaneSwitch.h"
#include "game/player/WrightMovement.h"
#include "game/services/AdsManager.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/SaveFiles.h"
#include "game/tower/ObjectPooler.h"
#include "game/ui/UIKit.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyContext.h"

namespace monkey {
namespace {

// More than this many objects above the count after start-up means something
// is made and never destroyed (wrecks and bursts come and go).
constexpr size_t kMaxExtraObjects = 400;
// Routines live at once: a handful per component at most.
constexpr size_t kMaxRoutines = 256;
// How far (world units) a plane may stray from the ring it was built on.
constexpr float kRingTolerance = 0.05f;

game::GameManager* Manager() {
  return game::GameManager::ManagerInstance;
}

bool InRange(const char* field, int value, int lo, int hi, std::string& detail) {
  if (value >= lo && value <= hi) return true;
  detail = std::string(field) + " is " + std::to_string(value) + ", outside " + std::to_string(lo) +
           ".." + std::to_string(hi);
  return false;
}

bool Finite(engine::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Text(engine::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool ColorIndexInPalette(Context&, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  return InRange("ColorIndex", gm->ColorIndex, 0, int(gm->Colors.size()) - 1, detail);
}

bool RestraintInRange(Context&, std::string& detail) {
  const game::GameManager* gm = Manager();
  return !gm || InRange("ObstacleRestraint", gm->ObstacleRestraint, 0, 13, detail);
}

bool TierInRange(Context&, std::string& detail) {
  const game::GameManager* gm = Manager();
  return !gm ||
         InRange("DifficultyTier", gm->DifficultyTier, 0, game::GameManager::kBonusTier, detail);
}

bool ScoreSane(Context&, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  if (gm->Score < 0 || gm->ScoreTierCounter < 0 || gm->ScoreMultiplier < 1 || gm->Stage < 0) {
    detail = "Score " + std::to_string(gm->Score) + ", ScoreTierCounter " +
             std::to_string(gm->ScoreTierCounter) + ", ScoreMultiplier " +
             std::to_string(gm->ScoreMultiplier) + ", Stage " + std::to_string(gm->Stage);
    return false;
  }
  return true;
}

// A crystal picked up: one more on the planes' crystal counters while they
// count (up to 10,001); past that, at most a few a frame. A crystal already
// flying to the plane lands whatever the run does meanwhile (even back in the
// menu), as the counted ones do, so the allowance holds in every state.
constexpr int64_t kMostCrystalsAFrame = 8;

int64_t CrystalsPickedUp(Context& c, const game::GameManager&, int64_t& most) {
  if (!c.countersFound) {
    c.countersFound = true;
    for (const auto& o : c.world->Objects())
      if (const auto* p = o->GetComponent<game::PlaneCrystalCollection>())
        c.crystalCounters.push_back({p});
  }
  int64_t delta = 0;
  bool capped = false;
  for (Context::Counter& counter : c.crystalCounters) {
    const auto* p = static_cast<const game::PlaneCrystalCollection*>(counter.component);
    // Its first frame live it loads the store; after that every change counts,
    // also one made in a frame that ends with the plane hidden.
    if (counter.wasLive) delta += p->CrystalsForAchievements - counter.last;
    counter.last = p->CrystalsForAchievements;
    counter.wasLive = counter.wasLive || p->IsLive();
    capped |= p->CrystalsForAchievements > game::PlaneCrystalCollection::kAchievementCountCap;
  }
  most = capped ? kMostCrystalsAFrame : 0;
  return delta;
}

// The balance moves only by a crystal picked up (see above), a gift (a
// rewarded advertisement watched in the menu: 50 to 200) or a purchase (which
// raises the crystals spent by as much as it takes).
bool CrystalLedger(Context& c, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  const int balance = gm->TotalCrystalsCollected;
  const int spent = gm->TotalCrystalsSpent;
  // The first frame of the first launch loads the store: that is where the
  // ledger starts (relaunches are checked: the balance must carry over).
  c.pickupsThisFrame = -1;
  if (!c.baselined) {
    c.baselined = true;
    c.lastBalance = balance;
    c.lastSpent = spent;
    if (balance >= 0) return true;
    detail = "the balance loaded is " + std::to_string(balance);
    return false;
  }
  int64_t mostUncounted = 0;
  const int64_t pickups = CrystalsPickedUp(c, *gm, mostUncounted);
  c.pickupsThisFrame = mostUncounted == 0 ? pickups : -1;
  const int64_t spentDelta = int64_t(spent) - c.lastSpent;
  const int64_t delta = int64_t(balance) - c.lastBalance;
  int64_t unexplained = delta - pickups + spentDelta;
  // Past the counter's cap the crystals are uncounted; a balance at the top
  // of the int range stays there.
  if (unexplained > 0 && unexplained <= mostUncounted) unexplained = 0;
  if (balance == INT32_MAX && unexplained <= 0 && unexplained >= -pickups) unexplained = 0;
  const bool giftOk = c.gifts > 0 && unexplained >= game::AdsManager::kGiftMin * c.gifts &&
                      unexplained <= game::AdsManager::kGiftMax * c.gifts;
  // A spending total stored at the top of the range stays there (it
  // saturates), so a purchase then shows only as the balance falling.
  const bool saturated = spent == INT32_MAX && delta < 0;
  const bool ok = balance >= 0 && spentDelta >= 0 && (unexplained == 0 || giftOk || saturated);
  if (!ok)
    detail = "balance " + std::to_string(c.lastBalance) + " -> " + std::to_string(balance) +
             ", spent " + std::to_string(c.lastSpent) + " -> " + std::to_string(spent) + ", " +
             std::to_string(pickups) + " crystal(s) counted, " + std::to_string(c.gifts) +
             " gift(s)";
  c.lastBalance = balance;
  c.lastSpent = spent;
  return ok;
}

bool EverythingFinite(Context& c, std::string& detail) {
  for (const engine::Rigidbody* b : c.world->bodies)
    if (!Finite(b->velocity)) {
      detail = b->Object().Name() + " moves at " + Text(b->velocity);
      return false;
    }
  for (const auto& o : c.world->Objects())
    if (o->IsLive() && !Finite(o->Position())) {
      detail = o->Name() + " is at " + Text(o->Position());
      return false;
    }
  if (const game::GameManager* gm = Manager()) {
    const float speeds[] = {gm->CylinderSpeed, gm->PlaneOrbitSpeed, gm->ObstacleRotationSpeed,
                            gm->TempSliderValue};
    for (float s : speeds)
      if (!std::isfinite(s)) {
        detail = "a GameManager speed is " + std::to_string(s);
        return false;
      }
  }
  return true;
}

// Both planes ride the orbit rig at the flight radius and only move up and down.
bool PlanesOnRing(Context& c, std::string& detail) {
  const engine::GameObject* planes[] = {
      game::PlaneMovement::instance ? &game::PlaneMovement::instance->Object() : nullptr,
      game::WrightMovement::instance ? &game::WrightMovement::instance->Object() : nullptr};
  for (const engine::GameObject* p : planes) {
    if (!p) continue;
    const engine::Vec3 at = p->Position();
    const float r = std::sqrt(at.x * at.x + at.z * at.z);
    if (c.ringRadius == 0) c.ringRadius = r;
    if (!(std::fabs(r - c.ringRadius) <= kRingTolerance)) {
      detail = p->Name() + " is " + std::to_string(r) + " from the tower's axis, the ring is " +
               std::to_string(c.ringRadius);
      return false;
    }
  }
  return true;
}

bool PoolsFixed(Context& c, std::string& detail) {
  const game::ObjectPooler* pooler = game::ObjectPooler::Instance;
  if (!pooler || pooler->PoolDictionary.empty()) return true;
  if (c.poolSizes.empty())
    for (const auto& [tag, queue] : pooler->PoolDictionary) c.poolSizes[tag] = queue.Count();
  if (pooler->PoolDictionary.size() != c.poolSizes.size()) {
    detail = "pools: " + std::to_string(c.poolSizes.size()) + " -> " +
             std::to_string(pooler->PoolDictionary.size());
    return false;
  }
  for (const auto& [tag, queue] : pooler->PoolDictionary) {
    const auto it = c.poolSizes.find(tag);
    if (it == c.poolSizes.end() || it->second != queue.Count()) {
      detail = "pool " + tag + " holds " + std::to_string(queue.Count()) + " copies, built with " +
               (it == c.poolSizes.end() ? std::string("none") : std::to_string(it->second));
      return false;
    }
  }
  return true;
}

bool ObjectsBounded(Context& c, std::string& detail) {
  const size_t n = c.world->Objects().size();
  if (c.objectsAtStart == 0) c.objectsAtStart = n;
  if (n > c.objectsAtStart + kMaxExtraObjects) {
    detail =
        std::to_string(n) + " objects, " + std::to_string(c.objectsAtStart) + " after start-up";
    return false;
  }
  return true;
}

bool RoutinesBounded(Context& c, std::string& detail) {
  const size_t n = c.world->RoutineCount();
  if (n > kMaxRoutines) {
    detail = std::to_string(n) + " routines live";
    return false;
  }
  return true;
}

// The crystal gift's cooldown runs from 300 s down to 0. A resume takes the
// time away at once and the next frame sees it spent, so below 0 is allowed
// for one frame.
bool GiftCooldownInRange(Context& c, std::string& detail) {
  const game::AdsManager* ads = game::AdsManager::AdManagerInstance;
  if (!ads) return true;
  const float t = ads->TimeRemaining;
  const bool wasNegative = c.cooldownNegative;
  c.cooldownNegative = t < 0;
  if (std::isfinite(t) && t <= game::AdsManager::kCooldown && !(t < 0 && wasNegative)) return true;
  detail = "TimeRemaining is " + std::to_string(t) +
           (wasNegative ? " (below 0 two frames running)" : "");
  return false;
}

// The gift's timer and its offer tell the player the same thing: while a
// cooldown is left the timer shows and counts (so the offer, shown only while
// the timer is hidden, is not there). A stored time the game could not read
// once left the cooldown standing, unshown, while the gift was offered.
bool GiftTimerAgrees(Context&, std::string& detail) {
  const game::AdsManager* ads = game::AdsManager::AdManagerInstance;
  if (!ads || !(ads->TimeRemaining > 0)) return true;
  const bool shown = ads->TimerObject && ads->TimerObject->ActiveSelf();
  if (ads->TimerRunning && shown) return true;
  detail = "TimeRemaining is " + std::to_string(ads->TimeRemaining) + " but the timer " +
           (ads->TimerRunning ? "is hidden" : "is not counting");
  return false;
}

// There is always something to touch: a live button or the touch control, at
// the latest 10 s after the last (fades, the respawn's hold and an
// advertisement's countdown are shorter).
bool NeverStuck(Context& c, std::string& detail) {
  bool something = false;
  for (const engine::UIElement* e : c.world->uiElements) {
    if (!e->IsLive()) continue;
    if (const auto* b = dynamic_cast<const engine::Button*>(e); b && b->interactable)
      something = true;
    else if (dynamic_cast<const engine::TouchControl*>(e))
      something = true;
    if (something) break;
  }
  c.framesStuck = something ? 0 : c.framesStuck + 1;
  if (c.framesStuck <= 10 * int64_t(c.fps)) return true;
  detail = "no live button or touch control for " + std::to_string(c.framesStuck) + " frames";
  return false;
}

// Menu, Playing, Dying, Stopped, Respawning, Continuing or Returning, as the
// run flags show them; a mix that is none of these is a fault. (StartGame may
// stay raised through a respawn: a retry during the stop ramp ends the ramp
// before it lowers the flag.)
bool RunStateKnown(Context& c, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  const bool sequence = c.world->RoutineRunning(gm->RespawnsHandle());
  const char* wrong = nullptr;
  if (gm->Demo && gm->StartGame)
    wrong = "Demo and StartGame both raised";
  else if (gm->Demo && gm->Restart)
    wrong = "Restart raised in the menu";
  else if (gm->Restart && !sequence)
    wrong = "Restart raised with no respawn or continue running";
  if (!wrong) return true;
  detail = wrong;
  return false;
}

// What the flying plane wears is plain paper or a texture the player bought:
// a texture only looked at in the shop ("LastTexture") must never be put on
// it, at a launch or after a colour is bought or applied. Bought for some
// plane, not necessarily this one: the shop sells textures on the view of a
// plane not yet owned, and puts them on the plane that flies.
bool WornTextureOwned(Context& c, std::string& detail) {
  if (!c.wardrobeFound) {
    c.wardrobeFound = true;
    for (const auto& o : c.world->Objects()) {
      if (!c.shop) c.shop = o->GetComponent<game::MarketPlaceUI>();
      if (!c.planeSwitch) c.planeSwitch = o->GetComponent<game::PlaneSwitch>();
    }
    const engine::Services& s = c.world->services;
    if (s.files && !s.dataFolder.empty())
      c.texturesAtLaunch = game::SaveFiles::LoadAll(*s.files, s.dataFolder).PlaneTextureDictionary;
  }
  const auto* shop = static_cast<const game::MarketPlaceUI*>(c.shop);
  const auto* ps = static_cast<const game::PlaneSwitch*>(c.planeSwitch);
  if (!shop || !ps) return true;
  const bool paper = ps->PlaneObject && ps->PlaneObject->ActiveSelf();
  const engine::Renderer* worn = paper ? ps->PlaneRenderer : ps->WrightRenderer;
  const engine::Material* m = worn ? worn->EffectiveMaterial() : nullptr;
  if (!m || !m->baseMap) return true;
  int texture = -1;
  for (size_t i = 0; i < ps->PlaneTextures.size(); ++i)
    if (ps->PlaneTextures[i] == m->baseMap) texture = int(i);
  if (texture <= 0) return true;  // plain paper, or none of the shop's
  // The shop's lists once it has loaded them and sold more; the files' before.
  using Lists = std::map<int, std::vector<int>>;
  const Lists* lists[] = {&shop->PlaneTextureDictionary, &c.texturesAtLaunch};
  for (const Lists* bought : lists)
    for (const auto& [plane, textures] : *bought)
      for (int t : textures)
        if (t == texture) return true;
  detail = std::string(paper ? "the paper plane" : "the Wright Flyer") + " wears texture " +
           std::to_string(texture) + ", which no plane owns";
  return false;
}

// ---- where a run's parts meet ----

// Both planes, null where one is missing.
std::array<const engine::GameObject*, 2> Planes() {
  return {game::PlaneMovement::instance ? &game::PlaneMovement::instance->Object() : nullptr,
          game::WrightMovement::instance ? &game::WrightMovement::instance->Object() : nullptr};
}

// The plane being flown: the live one of the two (null while neither is).
const engine::GameObject* FlownPlane() {
  for (const engine::GameObject* p : Planes())
    if (p && p->IsLive()) return p;
  return nullptr;
}

// A run in play: started, alive, not the menu and not on its way back.
bool InPlay(const game::GameManager& gm) {
  return gm.StartGame && !gm.Dead && !gm.Demo && !gm.Restart && !gm.EarlyRestart;
}

// Half a second of game time: the out-of-view rule kills in the frame the
// plane leaves the view, or in the frame after a rush that kept it alive ends.
constexpr int64_t kMostFramesUnseen = 30;

// A run ends once the plane has left the view unprotected, and at the latest
// shortly after the boost or fever that kept it alive ends: never a plane
// falling for ever with no panel.
bool RunEndsOutOfView(Context& c, std::string& detail) {
  const game::GameManager* gm = Manager();
  const engine::GameObject* plane = FlownPlane();
  const engine::Renderer* look = plane ? game::flight::PlaneLook(*plane) : nullptr;
  if (!gm || !look || !InPlay(*gm) || gm->Boost || gm->Fever || look->IsVisible()) {
    c.framesUnseen = 0;
    return true;
  }
  if (c.world->time.timeScale > 0) ++c.framesUnseen;  // a pause holds the run as it is
  if (c.framesUnseen <= kMostFramesUnseen) return true;
  detail = plane->Name() + " out of the view and unprotected for " +
           std::to_string(c.framesUnseen) + " frames of play, at " + Text(plane->Position());
  return false;
}

bool BubbleShown() {
  for (const engine::GameObject* p : Planes())
    if (const auto* s = p ? p->GetComponentInChildren<game::ShieldBearer>() : nullptr;
        s && s->ShieldRadius && s->ShieldRadius->IsLive())
      return true;
  return false;
}

bool RushShown() {
  for (const engine::GameObject* p : Planes())
    if (const auto* b = p ? p->GetComponent<game::PlaneBoost>() : nullptr;
        b && b->BoostRadius && b->BoostRadius->IsLive())
      return true;
  return false;
}

// Shield, boost, fever and lightning each stand only with what the player sees
// of them (the bubble, the boost sphere, the aura), and none outlives the
// death that ended it or stands in the menu.
bool ProtectionsShown(Context&, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  const bool aura = gm->LightningAura && gm->LightningAura->IsLive();
  if (gm->Shield && !BubbleShown())
    detail = "Shield raised with no bubble";
  else if (gm->Boost && !RushShown())
    detail = "Boost raised with no boost sphere";
  else if (gm->Fever && !RushShown())
    detail = "Fever raised with no boost sphere";
  else if (gm->LightningMode && !aura)
    detail = "LightningMode raised with no aura";
  const bool any = gm->Shield || gm->Boost || gm->Fever || gm->LightningMode;
  // Dead with neither plane live: dying or stopped (a respawning plane is
  // live again and may meet a pick-up that was already flying to it).
  if (detail.empty() && any && ((gm->Dead && !FlownPlane()) || gm->Demo))
    detail = std::string(gm->Demo ? "in the menu" : "after the death") + ": Shield " +
             std::to_string(gm->Shield) + ", Boost " + std::to_string(gm->Boost) + ", Fever " +
             std::to_string(gm->Fever) + ", LightningMode " + std::to_string(gm->LightningMode);
  return detail.empty();
}

// "Game Over" and the continue offer belong to a death: neither is up while a
// run is being played.
bool NoPanelOverPlay(Context& c, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm) return true;
  if (!c.panelsFound) {
    c.panelsFound = true;
    for (const auto& o : c.world->Objects()) {
      if (o->Name() == "GameOverPanel") c.gameOverPanel = o.get();
      if (o->Name() == "ContinueCanvas") c.continueCanvas = o.get();
    }
  }
  if (!gm->StartGame || gm->Dead || gm->Demo) return true;
  for (const engine::GameObject* panel : {c.gameOverPanel, c.continueCanvas})
    if (panel && panel->IsLive()) {
      detail = panel->Name() + " up while a run is played";
      return false;
    }
  return true;
}

// The menu never sits under a game-over card: every way back to the menu
// (Home on the card or on the pause panel, the end of a daily) puts it away,
// and no death may raise it on the way there.
bool NoGameOverInMenu(Context& c, std::string& detail) {
  const game::GameManager* gm = Manager();
  if (!gm || !gm->Demo) return true;
  NoPanelOverPlay(c, detail);  // finds the panels once
  if (c.gameOverPanel && c.gameOverPanel->IsLive()) {
    detail = "GameOverPanel up in the menu";
    return false;
  }
  return true;
}

// Every crystal whose collection sound plays is counted, and each counted
// crystal adds exactly one to the planes' counters.
bool CrystalsCountedOnce(Context& c, std::string& detail) {
  if (!c.crystalsFound) {
    c.crystalsFound = true;
    for (const auto& o : c.world->Objects())
      if (const auto* k = o->GetComponent<game::CrystalCollection>())
        c.crystals.push_back({k, k->Counted()});
  }
  int64_t newlyCounted = 0;
  const game::CrystalCollection* uncounted = nullptr;
  for (Context::Crystal& seen : c.crystals) {
    const auto* k = static_cast<const game::CrystalCollection*>(seen.component);
    newlyCounted += k->Counted() && !seen.counted;
    seen.counted = k->Counted();
    if (k->Chimed() && !k->Counted()) uncounted = k;
  }
  if (uncounted) {
    detail = uncounted->Object().Name() + " chimed and was not counted";
    return false;
  }
  // Past the counters' cap (or on the ledger's first frame) they say nothing.
  if (c.pickupsThisFrame < 0 || c.pickupsThisFrame == newlyCounted) return true;
  detail = std::to_string(newlyCounted) + " crystal(s) taken, the counters rose by " +
           std::to_string(c.pickupsThisFrame);
  return false;
}

// A pause holds the run: no looping sound of it (the magnets' hums) plays on
// over "Paused". The music (the run's own) plays on.
bool PauseHoldsTheLoops(Context& c, std::string& detail) {
  if (!c.loopsFound) {
    c.loopsFound = true;
    for (const auto& o : c.world->Objects())
      for (const auto& part : o->Components())
        if (const auto* s = dynamic_cast<const engine::AudioSource*>(part.get());
            s && s->loop && s->group != "Music")
          c.runLoops.push_back(s);
  }
  if (c.world->time.timeScale != 0) return true;
  for (const engine::AudioSource* s : c.runLoops)
    if (s->IsPlaying()) {
      const game::GameManager* gm = Manager();
      detail = s->Object().Name() + " of " +
               (s->Object().Parent() ? s->Object().Parent()->Name() : std::string("nothing")) +
               " plays on while the game is paused" +
               (gm ? " (StartGame " + std::to_string(gm->StartGame) + ", Dead " +
                         std::to_string(gm->Dead) + ", Demo " + std::to_string(gm->Demo) + ")"
                   : std::string());
      return false;
    }
  return true;
}

// Every button a finger can click has a path that finds it alone: a
// recorded session keeps a click by that path, and one it could not find
// again would stop the recording (or, in another build, miss its button).
bool ButtonsHavePaths(Context& c, std::string& detail) {
  std::string& path = c.scratchPath;
  for (const engine::UIElement* e : c.world->uiElements) {
    const auto* b = dynamic_cast<const engine::Button*>(e);
    if (!b || !b->IsLive() || !b->interactable) continue;
    path.clear();
    engine::AppendObjectPath(b->Object(), path);
    if (engine::FindByPath(*c.world, path) == &b->Object()) continue;
    detail = "the button at " + path + " cannot be found by its path";
    return false;
  }
  return true;
}

// A switch shows what the game does: each live switch's knob the flag it
// reads, the sound flag the mixer's master and the run state's flag, the
// vibration flag the run state's.
bool SwitchesShowTheSettings(Context& c, std::string& detail) {
  if (!c.switchesFound) {
    c.switchesFound = true;
    c.switches.clear();
    for (const auto& o : c.world->Objects())
      if (const auto* look = o->GetComponent<game::SwitchLook>()) c.switches.push_back(look);
    c.switchFlags = c.world->FindComponent<game::UIManager>();
  }
  for (const engine::Component* part : c.switches) {
    const auto* look = static_cast<const game::SwitchLook*>(part);
    if (look->Object().IsLive() && look->State && look->Shown != *look->State) {
      detail = look->Object().Name() + " shows " + (look->Shown ? "on" : "off") +
               " while its setting is " + (*look->State ? "on" : "off");
      return false;
    }
  }
  const auto* ui = static_cast<const game::UIManager*>(c.switchFlags);
  const game::AudioManager* am = game::AudioManager::AMInstance;
  const game::GameManager* gm = Manager();
  if (!ui || !am || !gm) return true;
  if (ui->Audio != am->MasterOn || ui->Audio != gm->AudioStatus) {
    detail = std::string("the sound switch says ") + (ui->Audio ? "on" : "off") +
             ", the mixer's master is " + (am->MasterOn ? "on" : "off") +
             ", AudioStatus " + (gm->AudioStatus ? "on" : "off");
    return false;
  }
  if (ui->Vibrations != gm->Vibrate) {
    detail = std::string("the vibration switch says ") + (ui->Vibrations ? "on" : "off") +
             ", Vibrate is " + (gm->Vibrate ? "on" : "off");
    return false;
  }
  return true;
}

constexpr Invariant kInvariants[] = {
    {"ColorIndex in the palette", ColorIndexInPalette},
    {"ObstacleRestraint 0..13", RestraintInRange},
    {"DifficultyTier 0..14", TierInRange},
    {"score, streak and stage sane", ScoreSane},
    {"crystal balance", CrystalLedger},
    {"positions and speeds finite", EverythingFinite},
    {"planes on the orbit ring", PlanesOnRing},
    {"pools never grow", PoolsFixed},
    {"live objects bounded", ObjectsBounded},
    {"routines bounded", RoutinesBounded},
    {"run state one of seven", RunStateKnown},
    {"gift cooldown 0..300 s", GiftCooldownInRange},
    {"gift timer counts while a cooldown is left", GiftTimerAgrees},
    {"never stuck", NeverStuck},
    {"worn texture owned or free", WornTextureOwned},
    {"a run ends once the plane is out of view", RunEndsOutOfView},
    {"protections only with their effects", ProtectionsShown},
    {"no death panel over play", NoPanelOverPlay},
    {"no game-over card in the menu", NoGameOverInMenu},
    {"every chiming crystal counted once", CrystalsCountedOnce},
    {"a pause holds the run's loops", PauseHoldsTheLoops},
    {"every button has a path that finds it", ButtonsHavePaths},
    {"switches show the settings", SwitchesShowTheSettings},
};

}  // namespace

std::span<const Invariant> Invariants() {
  return kInvariants;
}

}  // namespace monkey
