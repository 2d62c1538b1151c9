// What must hold after every frame, whatever the player did. One line per rule
// in kInvariants; each check reads the game through its class-wide instances.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Physics.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/services/AdsManager.h"
#include "game/tower/ObjectPooler.h"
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
};

}  // namespace

std::span<const Invariant> Invariants() {
  return kInvariants;
}

}  // namespace monkey
