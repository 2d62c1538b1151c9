#pragma once
// The daily tower: one tower a day for every player. A daily session is a
// world of its own, built from the day's seed with the rules of a first
// flight (stage 0, restraint 13, the paper plane), so two machines on the
// same day fly the same tower. The player's own progress is not part of it;
// the crystals picked up are theirs, and the best score of the day is kept
// beside the ordinary best ("DailyBest", with its day in "DailyBestDay").

#include <cstdint>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"

namespace game {

// The day number of a UTC time: whole days since 1970-01-01 00:00 UTC.
int32_t DailyDay(int64_t utcMs);
// The generator's seed for a day's tower: the same everywhere for one day.
uint64_t DailySeed(int32_t day);
// "YYYY-MM-DD" of a day number.
std::string DailyDate(int32_t day);
// The day as the daily tower's card names it: "Sunday 3 January".
std::string DailyDayName(int32_t day);
// The settings a daily session starts from: the player's own, with the rules
// of the run put back to a first flight's.
std::map<std::string, engine::SettingValue> DailySettings(const engine::SettingsStore& home);

class DailyTower final : public engine::Component {
  SKY_COMPONENT(DailyTower)
 public:
  static constexpr const char* kDailyBest = "DailyBest";
  static constexpr const char* kDailyBestDay = "DailyBestDay";
  static constexpr float kCardTime = 3.0f;

  static DailyTower* instance;
  // The next scene built is the tower of this day, its results kept in home.
  static void PlayNext(int32_t day, engine::SettingsStore* home);
  // The day of the session being built (-1: an ordinary one); for the recorder.
  static int32_t PendingDay();
  // The best of `day` in store, 0 when the kept best is of another day.
  static int32_t BestOf(const engine::SettingsStore& store, int32_t day);

  // ---- fields; set in the scene ----
  engine::Text* DailyBestText = nullptr;  // on the game-over panel: "Daily best N"
  engine::Button* DailyButton = nullptr;  // the menu's way in; hidden inside a daily or playback
  engine::GameObject* DailyNoteText = nullptr;  // on the game-over panel, shown in a daily
  // The card a daily opens with: the day, and that everyone flies this tower.
  // It takes no touches and goes after kCardTime of the run.
  engine::GameObject* DailyCard = nullptr;
  engine::Text* DailyCardDayText = nullptr;
  int Day = -1;                           // -1: not a daily session
  int DailyBest = 0;

  bool Daily() const { return Day >= 0; }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Credit();
  engine::SettingsStore* home_ = nullptr;
  int crystalsAtStart_ = -1;
  int crystalsCredited_ = 0;
  bool wasDead_ = false;
  bool played_ = false;
  float cardTime_ = 0;
};

}  // namespace game
