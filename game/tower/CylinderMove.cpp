// Motion, refill and reset of a tower chunk; the placement itself is in
// CylinderMovePlacement.cpp.

#include "game/tower/CylinderMove.h"

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/CylinderSpawner.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/StageProgression.h"

namespace game {

namespace {

constexpr std::array<std::string_view, placement::kSeatCount> kTakenNames = {
    "Taken0", "Taken1", "Taken2", "Taken3", "Taken4",  "Taken5",
    "Taken6", "Taken7", "Taken8", "Taken9", "Taken10", "Taken11"};

// DropChildren finds pickups by these tags alone. A new kind of pickup has to be added here, or it
// stays on the chunk through a refill.
bool IsPickupTag(const engine::GameObject& o) {
  return o.CompareTag("Magnet") || o.CompareTag("Crystal") || o.CompareTag("Shield") ||
         o.CompareTag("Mine") || o.CompareTag("Lightning");
}

}  // namespace

CylinderMove::CylinderMove() {
  // Room for the full lists up front, so refills never allocate.
  SeatList_.reserve(placement::kSeatCount);
  CollectibleList_.reserve(placement::kPointCount);
  BladeSeatList_.reserve(placement::kBladeSeatCount);
}

// The lists are filled before Spawn is called, as on the refill and restart paths.
void CylinderMove::OnStart() {
  GMI = GameManager::ManagerInstance;
  CSI = CylinderSpawner::CylinderSpawnerInstance;
  SP = StageProgression::SPInstance;
  OPI = ObjectPooler::Instance;
  if (OPI) OPI->ReserveParentSlots(Object());
  FillLists();
  Spawn();
}

void CylinderMove::OnPhysicsStep() {
  if (!GMI) return;
  const float dt = GetWorld().time.fixedDeltaTime;
  engine::GameObject& chunk = Object();
  const float speed = GMI->CylinderSpeed;
  // The slide follows the chunk's own down axis: at speed 5 and a step of 0.02 s it moves 0.1
  // units.
  chunk.SetPosition(chunk.Position() - chunk.Up() * (speed * dt));
  // Marks this step's slide as done, so SlideStillToCome answers zero for the rest of the step.
  slidAtStep_ = GetWorld().time.stepCount;
  if (StageSlider) {
    // Exact comparisons: the slow feed belongs to exactly this speed, and
    // anything slower (the end of the stop ramp, the shop) feeds nothing.
    if (speed == kFeedSpeed && !GMI->Demo)
      StageSlider->SetValue(StageSlider->Value() + kSlowFeed * dt);
    if (speed > kFeedSpeed && !GMI->Demo)
      StageSlider->SetValue(StageSlider->Value() + kFastFeed * dt);
    if (StageSlider->Value() >= StageSlider->maxValue && SP) SP->StageProgress();
  }
  // Checked after the slide, so the chunk that crosses the height asks for repositioning within
  // the same step.
  if (chunk.Position().y <= kRecycleHeight && CSI) CSI->RePosition();
}

// Gives the offset this chunk will still move in the running physics step, for code that runs
// before the chunk's own step and needs its final place. At speed 5 and a step of 0.02 s that is
// 0.1 units down, and zero once the chunk has slid. The product must match the one in
// OnPhysicsStep, or the prediction drifts from the real move.
engine::Vec3 CylinderMove::SlideStillToCome() const {
  const engine::World& world = GetWorld();
  // Without GMI the step does nothing (see OnPhysicsStep); a chunk that is
  // not live gets no step at all.
  if (!world.InPhysicsStep() || slidAtStep_ == world.time.stepCount || !GMI || !IsLive())
    return engine::Vec3(0);
  const engine::GameObject& chunk = Object();
  return -chunk.Up() * (GMI->CylinderSpeed * world.time.fixedDeltaTime);
}

// Refills the chunk once it is out of sight. The placement state is reset first, and the old
// children are dropped before Spawn puts new ones on.
void CylinderMove::OnUnseen() {
  ResetPlacement();
  if (GMI && !GMI->Demo && SP) SP->StageProgress();
  if (SP) {
    // A stage-up signal outlives three refills: each chunk counts it once,
    // and the next chunk that has already counted it lowers it.
    if (SP->StageUp && StageUpCounter_ <= 0) {
      // With three chunks at count 0, the first three refills raise each count to 1 and leave the
      // signal up; the fourth finds its chunk at 1 and lowers it.
      ++StageUpCounter_;
    } else {
      // This branch also runs when no signal is up. It clears a count left from the last signal,
      // so that the next one is counted afresh.
      StageUpCounter_ = 0;
      SP->StageUp = false;
    }
  }
  // While the shop is open the chunk keeps what it carries.
  const bool shopOpen = GMI && GMI->MarketPlace;
  if (!shopOpen) {
    DropChildren(true, true);
    Spawn();
  }
  BackHome_ = true;
}

// Returns at once; the chunk is moved and refilled half a second later, in Respawn.
void CylinderMove::Restart() {
  StartRoutine(Respawn());
}

engine::Routine CylinderMove::Respawn() {
  co_await Wait(0.5f);
  engine::GameObject& chunk = Object();
  // Tags and home heights are paired by index, so the two tables must keep the same order. Only
  // the height changes, and a chunk with none of these tags stays where it is but is still
  // refilled.
  for (size_t i = 0; i < kChunkTags.size(); ++i) {
    if (chunk.CompareTag(kChunkTags[i])) {
      const engine::Vec3 p = chunk.Position();
      chunk.SetPosition({p.x, kHomeHeights[i], p.z});
      BackHome_ = false;
      break;
    }
  }
  // Old pickups and obstacles go before Spawn; dropped afterwards, the new ones would be switched
  // off with them.
  DropChildren(true, false);
  DropChildren(false, true);
  ResetPlacement();
  Spawn();
}

// Returns every placement choice to its starting state. The lists must be cleared before
// FillLists, which only appends: without that, each index would be in its list twice after one
// refill.
void CylinderMove::ResetPlacement() {
  Taken_.fill(false);
  MagnetSpawned_ = ShieldSpawned_ = DonutSpawned_ = LightningSpawned_ = false;
  SeatList_.clear();
  CollectibleList_.clear();
  BladeSeatList_.clear();
  CollectibleWeight_ = 0;
  FillLists();
}

// Fills each list with all its indices in order, from 0 to the count less one. It expects empty
// lists.
void CylinderMove::FillLists() {
  for (int i = 0; i < placement::kSeatCount; ++i) SeatList_.push_back(i);
  for (int i = 0; i < placement::kPointCount; ++i) CollectibleList_.push_back(i);
  for (int i = 0; i < placement::kBladeSeatCount; ++i) BladeSeatList_.push_back(i);
}

// Switches matching children off and destroys none. Children with other tags stay as they are, so
// the chunk's fixed parts survive a refill.
void CylinderMove::DropChildren(bool pickups, bool obstacles) {
  const auto& children = Object().Children();
  // By index: a child's own disable handling runs inside the loop.
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject* child = children[i];
    if ((pickups && IsPickupTag(*child)) || (obstacles && child->CompareTag("Obstacle")))
      child->SetActive(false);
  }
}

void CylinderMove::Reflect(engine::Reflector& r) {
  // The tag lists hold string views, so each is turned into a string of its own for the JSON
  // array.
  auto tags = [](const auto& list) {
    engine::Json a = engine::Json::array();
    for (std::string_view t : list) a.push_back(std::string(t));
    return a;
  };
  r.Field("CollectibleSpawnPoints", CollectibleSpawnPoints);
  r.Field("ObstaclePoints", ObstaclePoints);
  r.Field("BladePoints", BladePoints);
  r.Field("StageSlider", StageSlider);
  r.Field("CollectibleChances", CollectibleChances);
  r.Field("ChunkRenderer", ChunkRenderer);
  r.Field("StageUpCounter", StageUpCounter_);
  r.Field("Spot", Spot_);
  r.Field("CollectibleIndex", CollectibleIndex_);
  r.Field("CollectibleWeight", CollectibleWeight_);
  r.Field("ItemIndex", ItemIndex_);
  r.Field("MineCount", MineCount_);
  r.Field("SeatList", SeatList_);
  r.Field("CollectibleList", CollectibleList_);
  r.Field("BladeSeatList", BladeSeatList_);
  r.Value("StaticObjects", [this, tags] { return tags(StaticObjects_); });
  r.Value("DynamicObjects", [this, tags] { return tags(DynamicObjects_); });
  r.Value("ArchObjects", [this, tags] { return tags(ArchObjects_); });
  r.Value("RotatingBlade", [this] { return engine::Json(std::string(RotatingBlade_)); });
  r.Value("RotatingDoubleBlade",
          [this] { return engine::Json(std::string(RotatingDoubleBlade_)); });
  r.Value("CollectiblesObject", [this, tags] { return tags(CollectiblesObject_); });
  r.Value("StaticObstacle", [this] { return engine::Json(std::string(StaticObstacle_)); });
  r.Value("DynamicObstacle", [this] { return engine::Json(std::string(DynamicObstacle_)); });
  r.Value("ArchObstacle", [this] { return engine::Json(std::string(ArchObstacle_)); });
  // Each seat's flag becomes a field of its own, with its name taken from kTakenNames at the same
  // index.
  for (size_t i = 0; i < Taken_.size(); ++i) r.Field(kTakenNames[i], Taken_[i]);
  r.Field("BackHome", BackHome_);
  r.Field("MagnetSpawned", MagnetSpawned_);
  r.Field("ShieldSpawned", ShieldSpawned_);
  r.Field("DonutSpawned", DonutSpawned_);
  r.Field("LightningSpawned", LightningSpawned_);
  r.Field("GMI", GMI);
  r.Field("CSI", CSI);
  r.Field("SP", SP);
  r.Field("OPI", OPI);
  r.Op("Restart", this, &CylinderMove::Restart);
  r.Op("Spawn", this, &CylinderMove::Spawn);
  r.Op("CheckTaken", this, &CylinderMove::CheckTaken);
  r.Op("CheckBladeSpot", this, &CylinderMove::CheckBladeSpot);
  r.Op("CheckCollectibleSpots", this, &CylinderMove::CheckCollectibleSpots);
}

}  // namespace game
