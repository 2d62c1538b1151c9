#include "game/replay/DailyTower.h"

#include <algorithm>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SaturatingInt.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SessionHost.h"
#include "game/shop/SaveKeys.h"

namespace game {

DailyTower* DailyTower::instance = nullptr;

namespace {

constexpr int64_t kDayMs = 86'400'000;
int32_t pendingDay = -1;
engine::SettingsStore* pendingHome = nullptr;

}  // namespace

int32_t DailyDay(int64_t utcMs) {
  const int64_t day = utcMs >= 0 ? utcMs / kDayMs : -((-utcMs + kDayMs - 1) / kDayMs);
  return day < 0 ? 0 : day > INT32_MAX ? INT32_MAX : int32_t(day);
}

uint64_t DailySeed(int32_t day) {
  // A fixed mix of the day number (SplitMix's finaliser): neighbouring days
  // get unrelated towers.
  uint64_t z = uint64_t(uint32_t(day)) * 0x9E3779B97F4A7C15ull + 0x5EEDDA11ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

struct CivilDate {
  int64_t year, month, day;
};

CivilDate Civil(int32_t day) {
  // Civil date from a day count (proleptic Gregorian).
  const int64_t z = int64_t(day) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  return {y, m, d};
}

}  // namespace

std::string DailyDate(int32_t day) {
  const CivilDate c = Civil(day);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(c.year),
                static_cast<long long>(c.month), static_cast<long long>(c.day));
  return text;
}

std::string DailyDayName(int32_t day) {
  static constexpr const char* kWeekdays[] = {"Thursday", "Friday", "Saturday", "Sunday",
                                              "Monday",   "Tuesday", "Wednesday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",
                                            "May",     "June",     "July",      "August",
                                            "September", "October", "November", "December"};
  const CivilDate c = Civil(day);
  // Day 0, 1970-01-01, was a Thursday; day numbers are never negative.
  return std::string(kWeekdays[day % 7]) + " " + std::to_string(c.day) + " " +
         kMonths[c.month - 1];
}

std::map<std::string, engine::SettingValue> DailySettings(const engine::SettingsStore& home) {
  std::map<std::string, engine::SettingValue> s = home.Snapshot();
  // The rules of a first flight: stage 0, every obstacle kind held back as on
  // a fresh install, the paper plane. Looks and switches stay the player's.
  s[std::string(SaveKeys::kStage.name)] = int32_t(0);
  s[std::string(SaveKeys::kRandomTierCounter.name)] = int32_t(0);
  s[std::string(SaveKeys::kObstacleRestraint.name)] = SaveKeys::kObstacleRestraint.DefaultInt();
  s[std::string(SaveKeys::kLastPlaneSelected.name)] = int32_t(0);
  s.erase(std::string(SaveKeys::kMaxValue.name));
  // The paper plane's own colour and texture: the look never changes a run,
  // but one look for everyone keeps two machines' days alike.
  s.erase(std::string(SaveKeys::kLastColor.name));
  s.erase(std::string(SaveKeys::kLastTexture.name));
  return s;
}

void DailyTower::PlayNext(int32_t day, engine::SettingsStore* home) {
  pendingDay = day;
  pendingHome = home;
}

int32_t DailyTower::PendingDay() {
  return pendingDay;
}

int32_t DailyTower::BestOf(const engine::SettingsStore& store, int32_t day) {
  return store.GetInt(kDailyBestDay, -1) == day ? store.GetInt(kDailyBest, 0) : 0;
}

void DailyTower::OnCreate() {
  instance = this;
  Day = pendingDay;
  home_ = pendingHome;
  pendingDay = -1;
  pendingHome = nullptr;
}

void DailyTower::OnStart() {
  const ReplayRecorder* replay = ReplayRecorder::instance;
  if (DailyButton) DailyButton->Object().SetActive(!Daily() && !(replay && replay->Playing));
  if (!Daily()) return;
  if (home_) DailyBest = BestOf(*home_, Day);
  if (DailyNoteText) DailyNoteText->SetActive(true);
  if (DailyCard) DailyCard->SetActive(true);
  if (DailyCardDayText) DailyCardDayText->SetText(DailyDayName(Day));
  // The run starts at once; a playback of it has the start in its inputs.
  const ReplayRecorder* rec = ReplayRecorder::instance;
  if (rec && rec->Playing) return;
  if (engine::GameObject* play = GetWorld().Find("PlayButton")) GetWorld().GetInput().QueueTap(play->Id());
}

void DailyTower::Credit() {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!gm || !home_ || crystalsAtStart_ < 0) return;
  const int gained = gm->TotalCrystalsCollected - crystalsAtStart_ - crystalsCredited_;
  if (gained <= 0) return;
  crystalsCredited_ += gained;
  const int32_t balance = home_->GetInt(SaveKeys::kCrystals.name, 0);
  home_->SetInt(SaveKeys::kCrystals.name, engine::SaturatingAdd(balance, gained));
  home_->Save();
}

void DailyTower::OnFrame() {
  const GameManager* gm = GameManager::ManagerInstance;
  if (!Daily() || !gm) return;
  if (DailyCard && DailyCard->ActiveSelf()) {
    cardTime_ += GetWorld().time.deltaTime;
    if (cardTime_ >= kCardTime) DailyCard->SetActive(false);
  }
  if (crystalsAtStart_ < 0) crystalsAtStart_ = gm->TotalCrystalsCollected;
  const bool dead = gm->Dead && !gm->Demo;
  if (dead && !wasDead_) {
    Credit();
    // The day's first run is kept even at 0, so the day shows as flown.
    const bool firstOfDay = home_ && home_->GetInt(kDailyBestDay, -1) != Day;
    if (gm->Score > DailyBest || firstOfDay) {
      DailyBest = std::max(DailyBest, gm->Score);
      if (home_) {
        home_->SetInt(kDailyBest, DailyBest);
        home_->SetInt(kDailyBestDay, Day);
        home_->Save();
      }
    }
    if (DailyBestText) {
      DailyBestText->SetText("Daily best " + std::to_string(DailyBest));
      DailyBestText->Object().SetActive(true);
    }
  }
  wasDead_ = dead;
  // Back in the menu after the run: the daily tower is left for the player's own.
  if (gm->Demo && !gm->StartGame && crystalsAtStart_ >= 0 && played_) SessionHost::Request(SessionKind::Ordinary);
  if (gm->StartGame) played_ = true;
}

void DailyTower::OnDestroy() {
  if (Daily()) Credit();
  if (instance == this) instance = nullptr;
}

void DailyTower::Reflect(engine::Reflector& r) {
  r.Field("DailyBestText", DailyBestText);
  r.Field("DailyButton", DailyButton);
  r.Field("DailyNoteText", DailyNoteText);
  r.Field("DailyCard", DailyCard);
  r.Field("DailyCardDayText", DailyCardDayText);
  r.Field("Day", Day);
  r.Field("DailyBest", DailyBest);
}

}  // namespace game
