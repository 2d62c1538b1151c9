#pragma once
// One tower chunk: it slides down at the run's tower speed, feeds the stage bar,
// asks to be restacked once it has sunk below the recycle height, and whenever
// the camera stops seeing it, drops what it carried and is filled afresh from
// the pools by the current tier's recipe (see PlacementTables.h).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/tower/PlacementTables.h"

namespace game {

class CylinderSpawner;
class GameManager;
class ObjectPooler;
class StageProgression;

class CylinderMove final : public engine::Component {
  SKY_COMPONENT(CylinderMove)
 public:
  static constexpr float kRecycleHeight = -64.0f;
  // World y of the chunks tagged "Chunk1", "Chunk2", "Chunk3" after a tower reset.
  static constexpr std::array<float, 3> kHomeHeights = {25.9f, 71.9f, 117.9f};
  static constexpr std::array<std::string_view, 3> kChunkTags = {"Chunk1", "Chunk2", "Chunk3"};
  // The bar grows only at or above this tower speed: slowly at exactly it,
  // fast above it.
  static constexpr float kFeedSpeed = 5.0f;
  static constexpr float kSlowFeed = 2.1f;  // per second, per chunk
  static constexpr float kFastFeed = 4.0f;

  // ---- set in the scene ----
  std::vector<engine::GameObject*>
      CollectibleSpawnPoints;                       // pick-up points; 9 is the bonus magnet point
  std::vector<engine::GameObject*> ObstaclePoints;  // the twelve seats of the grid
  std::vector<engine::GameObject*> BladePoints;     // the three blade and arch seats
  engine::Slider* StageSlider = nullptr;
  std::vector<int>
      CollectibleChances;  // weights of the pick-up kinds, indexed like CollectiblesObject
  engine::Renderer* ChunkRenderer = nullptr;

  // ---- taken at the first frame ----
  GameManager* GMI = nullptr;
  CylinderSpawner* CSI = nullptr;
  StageProgression* SP = nullptr;
  ObjectPooler* OPI = nullptr;

  CylinderMove();

  void OnStart() override;
  void OnPhysicsStep() override;
  // The refill: the chunk has just left the main camera's view.
  void OnUnseen() override;
  void Reflect(engine::Reflector& r) override;

  // Starts the tower reset of this chunk (routine Respawn).
  void Restart();
  // After half a second: back to the home height, contents dropped, refilled.
  engine::Routine Respawn();

  // Fills the chunk by the recipe of GameManager.DifficultyTier; a tier
  // outside 0..14 places nothing.
  void Spawn();
  // Occupies the seat and blocks its neighbours (seat grid), dropping them from
  // the free seats. Values outside 0..11 do nothing.
  void CheckTaken(int Seat);
  // Drops the blade seat (0..2) from the free blade seats.
  void CheckBladeSpot(int Spot);
  // Drops the pick-up point (0..11) from the free points.
  void CheckCollectibleSpots(int Spot);

  // ---- read-only views of the chunk's own state ----
  const std::vector<int>& SeatList() const { return SeatList_; }
  const std::vector<int>& CollectibleList() const { return CollectibleList_; }
  const std::vector<int>& BladeSeatList() const { return BladeSeatList_; }
  bool Taken(int seat) const {
    return seat >= 0 && seat < placement::kSeatCount && Taken_[size_t(seat)];
  }
  int StageUpCounter() const { return StageUpCounter_; }
  int ItemIndex() const { return ItemIndex_; }
  int MineCount() const { return MineCount_; }
  bool MagnetSpawned() const { return MagnetSpawned_; }
  bool ShieldSpawned() const { return ShieldSpawned_; }
  bool LightningSpawned() const { return LightningSpawned_; }
  bool DonutSpawned() const { return DonutSpawned_; }
  bool BackHome() const { return BackHome_; }
  // Whether the main camera sees the chunk's body right now.
  bool SeenByMainCamera() const;
  // The slide this chunk has still to make in the physics step now running:
  // its whole step if the engine has not stepped it yet, else (and outside a
  // step) nothing. The restacking uses it so that the stack comes out whole
  // whatever order the chunks step in.
  engine::Vec3 SlideStillToCome() const;

 private:
  // Lowers the seat and item flags, refills the three free lists.
  void ResetPlacement();
  void FillLists();
  // Deactivates the direct children that carry one of the given tags.
  void DropChildren(bool pickups, bool obstacles);

  void PickupPass(const placement::TierRecipe& recipe);
  void PlacePickup(const placement::TierRecipe& recipe, bool firstRunDraw);
  void WeightedDraw(int roll);
  void BonusPass();
  void PlaceSeatObstacle(bool dynamicAllowed);
  void PlaceBlade(int rollMax);
  void PlaceFixedBlade();
  void PlaceArch();
  void PlaceBladeWithRandomYaw(std::string_view tag, int seat);

  int64_t slidAtStep_ = 0;  // time.stepCount of the last step this chunk slid in
  int StageUpCounter_ = 0;
  int Spot_ = 0;
  int CollectibleIndex_ = 0;
  int CollectibleWeight_ = 0;
  int ItemIndex_ = 0;
  int MineCount_ = placement::kMineCountStart;
  std::vector<int> SeatList_;
  std::vector<int> CollectibleList_;
  std::vector<int> BladeSeatList_;
  std::array<std::string_view, placement::kKindCount> StaticObjects_ = placement::kStaticObjects;
  std::array<std::string_view, placement::kKindCount> DynamicObjects_ = placement::kDynamicObjects;
  std::array<std::string_view, 10> ArchObjects_ = placement::kArchObjects;
  std::string_view RotatingBlade_ = placement::kRotatingBlade;
  std::string_view RotatingDoubleBlade_ = placement::kRotatingDoubleBlade;
  std::array<std::string_view, 5> CollectiblesObject_ = placement::kCollectiblesObject;
  // The pool tag last placed of each family (they always point into the tables).
  std::string_view StaticObstacle_;
  std::string_view DynamicObstacle_;
  std::string_view ArchObstacle_;
  std::array<bool, placement::kSeatCount> Taken_{};
  bool BackHome_ = true;
  bool MagnetSpawned_ = false;
  bool ShieldSpawned_ = false;
  bool DonutSpawned_ = false;
  bool LightningSpawned_ = false;
};

}  // namespace game
