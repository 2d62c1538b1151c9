// Filling a tower chunk: one pick-up pass and one obstacle pass per tier, each
// choice a draw from the shared random generator, everything handed out from
// the pools and parented to the chunk so it slides with it.

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/SaturatingInt.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/ObjectPooler.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Random;
namespace pl = placement;

// Draws an element of the list into `out`. An empty list draws nothing and
// leaves `out` alone, so a recipe asking for more than the chunk has room for
// simply places less.
bool DrawFrom(const std::vector<int>& list, int& out) {
  if (list.empty()) return false;
  out = list[size_t(Random::RandomInt(0, int(list.size()) - 1))];
  return true;
}

GameObject* Anchor(const std::vector<GameObject*>& anchors, int index) {
  return index >= 0 && size_t(index) < anchors.size() ? anchors[size_t(index)] : nullptr;
}

void Remove(std::vector<int>& list, int value) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == value) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return;
    }
  }
}

// Euler angles in degrees of a rotation built as EulerDeg(x, y, z) (z, then x,
// then y), so a seat's tilt survives while its yaw is replaced.
engine::Vec3 EulerOf(engine::Quat q) {
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y = 0, z = 0;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);  // gimbal lock: all the turn goes to y
  }
  return glm::degrees(engine::Vec3(x, y, z));
}

}  // namespace

bool CylinderMove::SeenByMainCamera() const {
  const engine::Camera* camera = GetWorld().mainCamera;
  if (!camera || !camera->IsLive() || !ChunkRenderer || !ChunkRenderer->IsLive() ||
      !ChunkRenderer->mesh)
    return false;
  return camera->SeesBounds(ChunkRenderer->WorldBounds());
}

void CylinderMove::Spawn() {
  if (!GMI) return;
  const int tier = GMI->DifficultyTier;
  if (tier < 0 || tier >= pl::kTierCount) return;
  const pl::TierRecipe& recipe = pl::kTierRecipes[size_t(tier)];

  if (recipe.pickups == pl::PickupPass::Bonus)
    BonusPass();
  else
    PickupPass(recipe);

  switch (recipe.obstacles) {
    case pl::ObstaclePass::None:
      break;
    case pl::ObstaclePass::Seats: {
      const int count =
          recipe.seatObstacles == pl::kMaxObstacles ? GMI->MaxObstacles : recipe.seatObstacles;
      // A draw from a full grid places nothing and draws nothing, so stopping
      // there changes no outcome; it keeps a huge count from spinning for seconds.
      for (int i = 0; i < count && !SeatList_.empty(); ++i)
        PlaceSeatObstacle(recipe.dynamicAllowed);
      break;
    }
    case pl::ObstaclePass::Blades:
      for (int i = 0; i < pl::kBlades; ++i) PlaceBlade(recipe.bladeRollMax);
      break;
    case pl::ObstaclePass::FixedBlade:
      PlaceFixedBlade();
      break;
    case pl::ObstaclePass::Arches:
      for (int i = 0; i < pl::kBlades; ++i) PlaceArch();
      break;
  }
}

void CylinderMove::PickupPass(const pl::TierRecipe& recipe) {
  const size_t points = CollectibleSpawnPoints.size();
  for (size_t i = 0; i < points; ++i) {
    // A chunk in view at the start of a run gets no pick-ups popping up on it.
    const bool firstRun = GMI->FirstRun;
    if (!(firstRun && SeenByMainCamera())) PlacePickup(recipe, firstRun);
    if (!recipe.firstRunClearedAfter) GMI->FirstRun = false;
  }
  if (recipe.firstRunClearedAfter) GMI->FirstRun = false;
}

void CylinderMove::PlacePickup(const pl::TierRecipe& recipe, bool firstRunDraw) {
  CollectibleWeight_ = 0;
  const int kindRoll = Random::RandomInt(0, 99);

  if (recipe.mine != pl::MineKind::None && (recipe.mineOnFirstRunDraw || !firstRunDraw)) {
    const int mineRoll = Random::RandomInt(0, 99);
    if (mineRoll >= 1 && mineRoll < MineCount_) {
      CollectibleIndex_ = 0;
      if (!DrawFrom(CollectibleList_, CollectibleIndex_)) return;
      if (GameObject* point = Anchor(CollectibleSpawnPoints, CollectibleIndex_); point && OPI) {
        const engine::Quat rotation =
            firstRunDraw && recipe.firstRunMineRotated ? point->Rotation() : engine::Identity();
        OPI->SpawnCollectibleFromPool(pl::MineTag(recipe.mine), point->Position(), rotation,
                                      &Object());
      }
      CheckCollectibleSpots(CollectibleIndex_);
      return;
    }
  }

  WeightedDraw(kindRoll);
  CollectibleIndex_ = 0;
  if (!DrawFrom(CollectibleList_, CollectibleIndex_)) return;
  GameObject* point = Anchor(CollectibleSpawnPoints, CollectibleIndex_);
  if (point && OPI && ItemIndex_ >= 0 && size_t(ItemIndex_) < CollectiblesObject_.size()) {
    OPI->SpawnCollectibleFromPool(CollectiblesObject_[size_t(ItemIndex_)], point->Position(),
                                  engine::Identity(), &Object());
  }
  CheckCollectibleSpots(CollectibleIndex_);
}

void CylinderMove::WeightedDraw(int roll) {
  // The entries whose running sums reach 96, 98 and 100 are the lightning,
  // the magnet and the shield, each once per chunk; a second draw of one of
  // them becomes the empty marker. A roll that matches nothing keeps the
  // kind drawn last.
  for (size_t j = 0; j < CollectibleChances.size(); ++j) {
    // Weights set from the console may sum past the int range; the sum stops there.
    const int sum = engine::SaturatingAdd(CollectibleWeight_, CollectibleChances[j]);
    if (CollectibleWeight_ < roll && roll <= sum) {
      if (sum == pl::kShieldSum) {
        ItemIndex_ = ShieldSpawned_ ? pl::kEmptyItem : pl::kShieldItem;
        ShieldSpawned_ = true;
      } else if (sum == pl::kMagnetSum) {
        ItemIndex_ = MagnetSpawned_ ? pl::kEmptyItem : pl::kMagnetItem;
        MagnetSpawned_ = true;
      } else if (sum == pl::kLightningSum) {
        ItemIndex_ = LightningSpawned_ ? pl::kEmptyItem : pl::kLightningItem;
        LightningSpawned_ = true;
      } else {
        ItemIndex_ = int(j);
      }
    }
    CollectibleWeight_ = sum;
  }
}

void CylinderMove::BonusPass() {
  const size_t points = CollectibleSpawnPoints.size();
  for (size_t i = 0; i < points; ++i) {
    if (!(GMI->FirstRun && SeenByMainCamera())) {
      if (!MagnetSpawned_) {
        if (GameObject* point = Anchor(CollectibleSpawnPoints, pl::kBonusMagnetPoint); point && OPI)
          OPI->SpawnCollectibleFromPool(CollectiblesObject_[pl::kMagnetItem], point->Position(),
                                        engine::Identity(), &Object());
        CheckCollectibleSpots(pl::kBonusMagnetPoint);
      } else if (DrawFrom(CollectibleList_, CollectibleIndex_)) {
        if (GameObject* point = Anchor(CollectibleSpawnPoints, CollectibleIndex_); point && OPI)
          OPI->SpawnCollectibleFromPool(CollectiblesObject_[pl::kCrystalItem], point->Position(),
                                        engine::Identity(), &Object());
        CheckCollectibleSpots(CollectibleIndex_);
      }
      MagnetSpawned_ = true;
    }
    GMI->FirstRun = false;
  }
}

void CylinderMove::PlaceSeatObstacle(bool dynamicAllowed) {
  Spot_ = 0;
  if (!DrawFrom(SeatList_, Spot_)) return;
  const bool isStatic = !dynamicAllowed || Random::RandomFloat(0, 1) > pl::kStaticAbove;
  const int donutRoll = Random::RandomInt(0, 99);
  std::string_view tag;
  if (donutRoll <= pl::kDonutRollMax && !DonutSpawned_) {
    tag = isStatic ? pl::kStaticPoleDonut : pl::kDynamicPoleDonut;
    DonutSpawned_ = true;
  } else {
    // The restraint withholds kinds from the end of the lists; kept within
    // the list so a bad value cannot index outside it (clamped before the
    // subtraction, which INT_MIN would overflow).
    const int restraint = std::clamp(GMI->ObstacleRestraint, 0, pl::kKindCount);
    const int eligible = pl::kKindCount - restraint;
    if (eligible > 0) {
      const auto& kinds = isStatic ? StaticObjects_ : DynamicObjects_;
      tag = kinds[size_t(Random::RandomInt(0, eligible - 1))];
    }
  }
  if (!tag.empty()) {
    (isStatic ? StaticObstacle_ : DynamicObstacle_) = tag;
    if (GameObject* seat = Anchor(ObstaclePoints, Spot_); seat && OPI)
      OPI->SpawnObstacleFromPool(tag, seat->Position(), seat->Rotation(), &Object());
  }
  CheckTaken(Spot_);
}

void CylinderMove::PlaceBlade(int rollMax) {
  Spot_ = 0;
  if (!DrawFrom(BladeSeatList_, Spot_)) return;
  const int bladeRoll = Random::RandomInt(0, rollMax);
  PlaceBladeWithRandomYaw(bladeRoll <= pl::kSingleBladeMax ? RotatingBlade_ : RotatingDoubleBlade_,
                          Spot_);
  CheckBladeSpot(Spot_);
}

void CylinderMove::PlaceFixedBlade() {
  Spot_ = pl::kFixedBladeSeat;
  PlaceBladeWithRandomYaw(RotatingBlade_, Spot_);
  CheckBladeSpot(Spot_);
}

void CylinderMove::PlaceBladeWithRandomYaw(std::string_view tag, int seat) {
  const float yaw = Random::RandomFloat(0, pl::kBladeYawMax);
  GameObject* anchor = Anchor(BladePoints, seat);
  if (!anchor || !OPI) return;
  const engine::Vec3 e = EulerOf(anchor->Rotation());
  OPI->SpawnObstacleFromPool(tag, anchor->Position(), engine::EulerDeg(e.x, yaw, e.z), &Object());
}

void CylinderMove::PlaceArch() {
  Spot_ = 0;
  if (!DrawFrom(BladeSeatList_, Spot_)) return;
  const std::string_view tag =
      ArchObjects_[size_t(Random::RandomInt(0, int(ArchObjects_.size()) - 1))];
  ArchObstacle_ = tag;
  if (GameObject* seat = Anchor(BladePoints, Spot_); seat && OPI)
    OPI->SpawnObstacleFromPool(tag, seat->Position(), seat->Rotation(), &Object());
  CheckBladeSpot(Spot_);
}

void CylinderMove::CheckTaken(int Seat) {
  if (Seat < 0 || Seat >= pl::kSeatCount) return;
  const pl::SeatBlock& block = pl::kSeatGrid[size_t(Seat)];
  for (int i = 0; i < block.count; ++i) {
    const int s = block.seats[size_t(i)];
    Taken_[size_t(s)] = true;
    Remove(SeatList_, s);
  }
  for (int s = 0; s < pl::kSeatCount; ++s)
    if (Taken_[size_t(s)]) Remove(SeatList_, s);
}

void CylinderMove::CheckBladeSpot(int Spot) {
  if (Spot < 0 || Spot >= pl::kBladeSeatCount) return;
  Remove(BladeSeatList_, Spot);
}

void CylinderMove::CheckCollectibleSpots(int Spot) {
  if (Spot < 0 || Spot >= pl::kPointCount) return;
  Remove(CollectibleList_, Spot);
}

}  // namespace game
