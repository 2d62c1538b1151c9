#pragma once
// Every key the game keeps in the settings store, in one table, so a key is
// spelled once and its stored kind, default and owner are written down next to
// it. Code reads and writes keys through these constants only.

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

enum class KeyKind : uint8_t { Int, Float, String, Bool, IntArray };

struct SaveKey {
  std::string_view name;
  KeyKind kind;
  // The value a reader that does not test the key gets: ints, floats and
  // booleans (0 or 1). Arrays read as empty and strings as "" when absent.
  float defaultValue = 0;
  // When absent the reader keeps the value its scene gave it (sky, colour,
  // bar maximum), so defaultValue only matters to readers that do not test.
  bool sceneDefault = false;
  // The writer flushes the store right after writing this key. The one that
  // does not rides on a flush that follows in the same operation.
  bool flushes = true;
  // The component that writes the key (for keys many write, the one holding
  // the value).
  std::string_view owner;

  constexpr operator std::string_view() const { return name; }
  constexpr int32_t DefaultInt() const { return int32_t(defaultValue); }
  constexpr bool DefaultBool() const { return defaultValue != 0; }
};

// Each constant converts to its name, so `store.GetInt(SaveKeys::kCrystals)`
// reads the key and `SaveKeys::kObstacleRestraint.DefaultInt()` its default.
struct SaveKeys {
  static constexpr SaveKey kCrystals{
      .name = "Crystals", .kind = KeyKind::Int, .owner = "GameManager"};
  static constexpr SaveKey kCrystalsSpent{
      .name = "CrystalsSpent", .kind = KeyKind::Int, .owner = "GameManager"};
  static constexpr SaveKey kCrystalsFA{
      .name = "CrystalsFA", .kind = KeyKind::Int, .owner = "PlaneCrystalCollection"};
  static constexpr SaveKey kStage{
      .name = "Stage", .kind = KeyKind::Int, .owner = "StageProgression"};
  static constexpr SaveKey kMaxValue{.name = "maxValue",
                                     .kind = KeyKind::Float,
                                     .sceneDefault = true,
                                     .owner = "StageProgression"};
  static constexpr SaveKey kRandomTierCounter{.name = "RandomTierCounter",
                                              .kind = KeyKind::Int,
                                              .flushes = false,
                                              .owner = "StageProgression"};
  static constexpr SaveKey kObstacleRestraint{.name = "ObstacleRestraint",
                                              .kind = KeyKind::Int,
                                              .defaultValue = 13,
                                              .owner = "StageProgression"};
  static constexpr SaveKey kGameStart{
      .name = "GameStart", .kind = KeyKind::Int, .owner = "MarketplaceReminder"};
  static constexpr SaveKey kRated{.name = "Rated", .kind = KeyKind::Bool, .owner = "Rate"};
  static constexpr SaveKey kLastPlaneSelected{
      .name = "LastPlaneSelected", .kind = KeyKind::Int, .owner = "MarketPlaceUI"};
  static constexpr SaveKey kLastColor{
      .name = "LastColor", .kind = KeyKind::Int, .sceneDefault = true, .owner = "MarketPlaceUI"};
  static constexpr SaveKey kLastTexture{
      .name = "LastTexture", .kind = KeyKind::Int, .sceneDefault = true, .owner = "MarketPlaceUI"};
  static constexpr SaveKey kPlanesBought{
      .name = "PlanesBought", .kind = KeyKind::IntArray, .owner = "MarketPlaceUI"};
  static constexpr SaveKey kPricesDisabled{
      .name = "PricesDisabled", .kind = KeyKind::IntArray, .owner = "MarketPlaceUI"};
  static constexpr SaveKey kSkybox{
      .name = "Skybox", .kind = KeyKind::Int, .sceneDefault = true, .owner = "SkyboxChanger"};
  static constexpr SaveKey kSkyboxesBought{
      .name = "SkyboxesBought", .kind = KeyKind::IntArray, .owner = "SkyboxChanger"};
  static constexpr SaveKey kBackgroundPricesDisabled{
      .name = "BackgroundPricesDisabled", .kind = KeyKind::IntArray, .owner = "SkyboxChanger"};
  static constexpr SaveKey kAudioStatus{
      .name = "AudioStatus", .kind = KeyKind::Bool, .defaultValue = 1, .owner = "UIManager"};
  static constexpr SaveKey kVibration{
      .name = "Vibration", .kind = KeyKind::Bool, .defaultValue = 1, .owner = "UIManager"};
  static constexpr SaveKey kTimeRemaining{
      .name = "TimeRemaining", .kind = KeyKind::Float, .owner = "AdsManager"};
  static constexpr SaveKey kLastSavedTime{
      .name = "LastSavedTime", .kind = KeyKind::String, .owner = "AdsManager"};
  static constexpr SaveKey kBestDistance{
      .name = "BestDistance", .kind = KeyKind::Float, .owner = "DistanceEnabler"};

  static constexpr std::array<SaveKey, 22> kAll = {
      kCrystals,
      kCrystalsSpent,
      kCrystalsFA,
      kStage,
      kMaxValue,
      kRandomTierCounter,
      kObstacleRestraint,
      kGameStart,
      kRated,
      kLastPlaneSelected,
      kLastColor,
      kLastTexture,
      kPlanesBought,
      kPricesDisabled,
      kSkybox,
      kSkyboxesBought,
      kBackgroundPricesDisabled,
      kAudioStatus,
      kVibration,
      kTimeRemaining,
      kLastSavedTime,
      kBestDistance,
  };

  // The entry for a key name, or nullptr for a name the game does not keep.
  static constexpr const SaveKey* Find(std::string_view name) {
    for (const SaveKey& key : kAll)
      if (key.name == name) return &key;
    return nullptr;
  }
};

}  // namespace game
