#pragma once
// What a tower chunk may carry, as data: the pool tags of every kind, the seat
// grid with the seats each seat blocks, and one recipe per difficulty tier.
// CylinderMove::Spawn reads these; nothing here has behaviour.

#include <array>
#include <cstdint>
#include <string_view>

namespace game::placement {

inline constexpr int kSeatCount = 12;      // obstacle seats, 4 rows of 3
inline constexpr int kBladeSeatCount = 3;  // blade and arch seats
inline constexpr int kPointCount = 12;     // pick-up points handed out per refill
inline constexpr int kBonusMagnetPoint = 9;
inline constexpr int kTierCount = 15;  // tiers 0 to 14
inline constexpr int kKindCount = 14;  // static / dynamic obstacle kinds

inline constexpr int kMineCountStart = 18;   // a mine roll m with 1 <= m < 18 places a mine
inline constexpr int kDonutRollMax = 4;      // a donut roll of 0..4 (of 0..99) gives a donut
inline constexpr int kSingleBladeMax = 64;   // a blade roll of at most 64 gives the single blade
inline constexpr float kStaticAbove = 0.5f;  // a static-or-dynamic value above this is static
inline constexpr float kBladeYawMax = 360.0f;

// Cumulative weights that turn into the once-per-chunk pick-ups.
inline constexpr int kShieldSum = 100;
inline constexpr int kMagnetSum = 98;
inline constexpr int kLightningSum = 96;

// Indices into kCollectiblesObject.
inline constexpr int kEmptyItem = 0;
inline constexpr int kCrystalItem = 1;
inline constexpr int kMagnetItem = 2;
inline constexpr int kShieldItem = 3;
inline constexpr int kLightningItem = 4;

inline constexpr std::array<std::string_view, kKindCount> kStaticObjects = {
    "StaticCubeSmall",     "StaticCubeMedium",   "StaticCubeLarge",   "StaticCapsuleSmall",
    "StaticCapsuleMedium", "StaticCapsuleLarge", "StaticSpikeSmall",  "StaticSpikeMedium",
    "StaticSpikeLarge",    "StaticBladeSmall",   "StaticBladeMedium", "StaticBladeLarge",
    "StaticPipe",          "StaticTRI"};

inline constexpr std::array<std::string_view, kKindCount> kDynamicObjects = {
    "DynamicCubeSmall",     "DynamicCubeMedium",   "DynamicCubeLarge",   "DynamicCapsuleSmall",
    "DynamicCapsuleMedium", "DynamicCapsuleLarge", "DynamicSpikeSmall",  "DynamicSpikeMedium",
    "DynamicSpikeLarge",    "DynamicBladeSmall",   "DynamicBladeMedium", "DynamicBladeLarge",
    "DynamicPipe",          "DynamicTRI"};

inline constexpr std::array<std::string_view, 10> kArchObjects = {
    "Arch25",         "Arch35",         "Arch45",         "Arch65",         "Arch90",
    "Arch25Reversed", "Arch35Reversed", "Arch45Reversed", "Arch65Reversed", "Arch9Reversed"};

inline constexpr std::array<std::string_view, 5> kCollectiblesObject = {
    "EmptyCollectible", "Crystals", "Magnets", "Shields", "Lightning"};

inline constexpr std::string_view kRotatingBlade = "RotatingBlade";
inline constexpr std::string_view kRotatingDoubleBlade = "RotatingDoubleBlade";
inline constexpr std::string_view kStaticPoleDonut = "StaticPoleDonut";
inline constexpr std::string_view kDynamicPoleDonut = "DynamicPoleDonut";
inline constexpr std::string_view kMines = "Mines";
inline constexpr std::string_view kVerticalMines = "VerticalMines";

// The seat grid, numbered row by row (0 1 2 / 3 4 5 / 6 7 8 / 9 10 11): an
// obstacle on a seat occupies it and blocks its neighbours in its row and column.
struct SeatBlock {
  int count;
  std::array<int8_t, 5> seats;
};
inline constexpr std::array<SeatBlock, kSeatCount> kSeatGrid = {{
    {3, {0, 1, 3}},
    {4, {0, 1, 2, 4}},
    {3, {1, 2, 5}},
    {4, {0, 3, 4, 6}},
    {5, {1, 3, 4, 5, 7}},
    {4, {2, 4, 5, 8}},
    {4, {3, 6, 7, 9}},
    {5, {4, 6, 7, 8, 10}},
    {4, {5, 7, 8, 11}},
    {3, {6, 9, 10}},
    {4, {7, 9, 10, 11}},
    {3, {8, 10, 11}},
}};

enum class PickupPass : uint8_t {
  Weighted,  // one weighted kind draw per point, maybe a mine instead
  Bonus,     // a magnet on the bonus point, crystals everywhere else
};

enum class MineKind : uint8_t { None, Mines, VerticalMines };

enum class ObstaclePass : uint8_t {
  None,
  Seats,       // obstacles on the seat grid
  Blades,      // two rotating blades, single or double
  FixedBlade,  // one single blade on blade seat 1
  Arches,      // two arches
};

struct TierRecipe {
  PickupPass pickups;
  MineKind mine;
  bool mineOnFirstRunDraw;    // tier 4 skips the mine roll on the first-run draw
  bool firstRunMineRotated;   // tier 2: a first-run mine takes its point's rotation
  bool firstRunClearedAfter;  // tier 0 clears FirstRun once, after the whole pass
  ObstaclePass obstacles;
  int seatObstacles;    // seat obstacles placed; -1 means GameManager.MaxObstacles
  bool dynamicAllowed;  // seat obstacles may be moving ones
  int bladeRollMax;     // the blade kind roll is 0..bladeRollMax
};

inline constexpr int kMaxObstacles = -1;

// clang-format off
inline constexpr std::array<TierRecipe, kTierCount> kTierRecipes = {{
    //  pick-ups              mine                    1st-run mine, rotated, clear after  obstacles              seats           dynamic  blade roll
    {PickupPass::Weighted, MineKind::None,          true,  false, true,  ObstaclePass::Seats,      3,              false, 99},   // 0
    {PickupPass::Weighted, MineKind::None,          true,  false, false, ObstaclePass::Seats,      kMaxObstacles,  true,  99},   // 1
    {PickupPass::Weighted, MineKind::Mines,         true,  true,  false, ObstaclePass::Seats,      kMaxObstacles,  false, 99},   // 2
    {PickupPass::Weighted, MineKind::Mines,         true,  false, false, ObstaclePass::Seats,      kMaxObstacles,  true,  99},   // 3
    {PickupPass::Weighted, MineKind::Mines,         false, false, false, ObstaclePass::Blades,     0,              false, 99},   // 4
    {PickupPass::Weighted, MineKind::Mines,         true,  false, false, ObstaclePass::Blades,     0,              false, 99},   // 5
    {PickupPass::Weighted, MineKind::Mines,         true,  false, false, ObstaclePass::Blades,     0,              false, 100},  // 6
    {PickupPass::Weighted, MineKind::Mines,         true,  false, false, ObstaclePass::FixedBlade, 0,              false, 99},   // 7
    {PickupPass::Weighted, MineKind::None,          true,  false, false, ObstaclePass::Arches,     0,              false, 99},   // 8
    {PickupPass::Weighted, MineKind::Mines,         true,  false, false, ObstaclePass::Arches,     0,              false, 99},   // 9
    {PickupPass::Weighted, MineKind::VerticalMines, true,  false, false, ObstaclePass::Blades,     0,              false, 99},   // 10
    {PickupPass::Weighted, MineKind::VerticalMines, true,  false, false, ObstaclePass::Blades,     0,              false, 99},   // 11
    {PickupPass::Weighted, MineKind::VerticalMines, true,  false, false, ObstaclePass::FixedBlade, 0,              false, 99},   // 12
    {PickupPass::Weighted, MineKind::VerticalMines, true,  false, false, ObstaclePass::Arches,     0,              false, 99},   // 13
    {PickupPass::Bonus,    MineKind::None,          true,  false, false, ObstaclePass::None,       0,              false, 99},   // 14
}};
// clang-format on

inline constexpr int kBlades = 2;  // blades or arches per chunk
inline constexpr int kFixedBladeSeat = 1;

inline constexpr std::string_view MineTag(MineKind kind) {
  return kind == MineKind::Mines ? kMines : kind == MineKind::VerticalMines ? kVerticalMines : "";
}

}  // namespace game::placement
