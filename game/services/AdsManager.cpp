#include "game/services/AdsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SaturatingInt.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/player/Orbit.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/core/Seams.h"
#include "game/shop/SaveKeys.h"

namespace game {

AdsManager* AdsManager::AdManagerInstance = nullptr;

const char* AdsManager::StateName(const engine::Advertisement* ad) {
  // A missing advertisement is treated as the state None, so callers can pass a null pointer.
  switch (ad ? ad->State() : engine::AdState::None) {
    case engine::AdState::Loading:
      return "loading";
    case engine::AdState::Loaded:
      return "loaded";
    case engine::AdState::Showing:
      return "showing";
    case engine::AdState::None:
      break;
  }
  return "none";
}

namespace {

void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// The stored remaining time, kept to what a gift can leave: a damaged or
// edited store can neither stretch the cooldown nor make it NaN, and a time
// below 0 (minus infinity too) is a cooldown already over.
float StoredRemaining(const engine::SettingsStore& store) {
  const float t = store.GetFloat(SaveKeys::kTimeRemaining, 0);
  // NaN needs its own test: comparisons with it are false, so it would pass both limits and be
  // returned.
  if (std::isnan(t) || t < 0) return 0;
  return t > AdsManager::kCooldown ? AdsManager::kCooldown : t;
}

// Two digits at least, as "{0:00}" writes them; a minus sign stays in front.
int WriteTwoDigits(char* out, size_t size, int v) {
  return v < 0 ? std::snprintf(out, size, "-%02d", -v) : std::snprintf(out, size, "%02d", v);
}

}  // namespace

void AdsManager::OnCreate() {
  AdManagerInstance = this;
}

void AdsManager::OnDestroy() {
  // Clears the pointer only if it is still this object's, so destroying an older manager does not
  // unhook a newer one.
  if (AdManagerInstance == this) AdManagerInstance = nullptr;
}

void AdsManager::OnStart() {
  if (const engine::SettingsStore* store = GetWorld().services.settings) {
    if (store->HasKey(SaveKeys::kTimeRemaining)) TimeRemaining = StoredRemaining(*store);
    ResumeCooldown(*store);
  }
  if (engine::AdNetwork* ads = GetWorld().services.ads) ads->Initialize([] {});
  RequestRewardedAd();
}

void AdsManager::OnFrame() {
  CountDownRetry();
  if (!TimerRunning) return;
  if (TimeRemaining > 0) {
    TimeRemaining -= GetWorld().time.deltaTime;
    DisplayTime(TimeRemaining);
  } else {
    SetShown(TimerObject, false);
    TimeRemaining = 0;
    TimerRunning = false;
  }
}

void AdsManager::LoadLatestReading(const engine::SettingsStore& store) {
  double latest = 0;
  if (store.HasKey(AdsKeys::kLatestSavedTime) &&
      ParseTime(store.GetString(AdsKeys::kLatestSavedTime), latest))
    LatestSavedTime = latest;
}

void AdsManager::CatchUp() {
  // Counted from the latest reading ever saved, not the last one: a clock put
  // back, saved, then put forward again would otherwise count its way back
  // as time passed, and end a fresh cooldown at will.
  const double from = LatestSavedTime > LastSavedTime ? LatestSavedTime : LastSavedTime;
  TimeGap = ClockReading() - from;
  // A clock put back (by hand, or the local clock leaving daylight saving)
  // must not lengthen the cooldown: no time passed, as far as it is concerned.
  if (!(TimeGap > 0)) TimeGap = 0;
  TimeRemaining -= float(TimeGap);
  SetShown(TimerObject, true);
  TimerRunning = true;
}

void AdsManager::DisplayTime(float TimeToDisplay) {
  // Held to what the two-digit display can show ("00:00" to "99:59") before
  // it becomes an int: the console can pass any float, NaN included.
  if (std::isnan(TimeToDisplay)) TimeToDisplay = 0;
  TimeToDisplay = std::clamp(TimeToDisplay, -1.0f, 99 * 60 + 58.0f);
  const float u = TimeToDisplay + 1;
  const int minutes = int(std::floor(u / 60));
  const int seconds = int(std::floor(std::fmod(u, 60.0f)));
  int n = WriteTwoDigits(timerText_, sizeof timerText_, minutes);
  if (n < 0 || size_t(n) >= sizeof timerText_) n = 0;
  timerText_[n] = ':';
  WriteTwoDigits(timerText_ + n + 1, sizeof timerText_ - size_t(n) - 1, seconds);
  if (Timer) Timer->SetText(timerText_);
}

void AdsManager::SaveCooldown() {
  LastSavedTime = ClockReading();
  if (LastSavedTime > LatestSavedTime) LatestSavedTime = LastSavedTime;
  engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  store->SetFloat(SaveKeys::kTimeRemaining, TimeRemaining);
  store->SetString(SaveKeys::kLastSavedTime, TimeText(LastSavedTime));
  store->SetString(AdsKeys::kLatestSavedTime, TimeText(LatestSavedTime));
  store->Save();
}

void AdsManager::OnAppPause(bool paused) {
  if (paused) {
    SaveCooldown();
    return;
  }
  const engine::SettingsStore* store = GetWorld().services.settings;
  TimeRemaining = store ? StoredRemaining(*store) : 0;
  if (store) ResumeCooldown(*store);
}

void AdsManager::ResumeCooldown(const engine::SettingsStore& store) {
  double saved = 0;
  if (store.HasKey(SaveKeys::kLastSavedTime) &&
      ParseTime(store.GetString(SaveKeys::kLastSavedTime), saved) && saved > 0) {
    LastSavedTime = saved;
    LoadLatestReading(store);
    CatchUp();
  } else if (TimeRemaining > 0) {
    // No reading to count from: the cooldown left runs from now, so the timer
    // counts while it shows and the gift is offered only once it is over.
    LastSavedTime = ClockReading();
    LoadLatestReading(store);
    CatchUp();
  }
}

void AdsManager::OnAppQuit() {
  SaveCooldown();
}

double AdsManager::ClockReading() const {
  const engine::Clock* clock = GetWorld().services.clock;
  return clock ? clock->SecondsSinceYearOne() : 0;
}

std::string AdsManager::TimeText(double seconds) {
  // Infinity and NaN are written as "0", which reads back as a valid number but is skipped by the
  // checks for a time above 0.
  if (!std::isfinite(seconds)) return "0";
  // Plain decimals, as few as read back the same double (a reading has milliseconds).
  char buf[512];
  // Tries ever more decimals until the text reads back as the same value: 63.5 first gives "64",
  // which differs, then "63.5", which ends the loop. The buffer has room for the largest double,
  // whose 309 digits before the point are followed by at most 17 after it.
  for (int digits = 0; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*f", digits, seconds);
    if (std::strtod(buf, nullptr) == seconds) break;
  }
  return buf;
}

bool AdsManager::ParseTime(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The blanks are trimmed first because from_chars does not skip leading ones and the check below
  // demands that the whole text is used. On any failure out stays untouched.
  if (text.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // "inf" or "nan" would make the cooldown endless or undefined.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// ---- requests and shows ----

void AdsManager::CountDownRetry() {
  if (RewardedRetryIn <= 0) return;
  // Real time: a failed load is tried again while the game is paused too.
  RewardedRetryIn -= GetWorld().time.unscaledDeltaTime;
  if (RewardedRetryIn > 0) return;
  engine::Log::Line("Rewarded advertisement: trying to load again after " +
                    std::to_string(int(RewardedRetryWait)) + " s");
  RewardedRetryWait = std::min(RewardedRetryWait * 2, kLongestRetryWait);
  RequestRewardedAd();
}

void AdsManager::RequestRewardedAd() {
  RewardedRetryIn = 0;  // this load is the try
  engine::AdNetwork* ads = GetWorld().services.ads;
  if (!ads) return;
  rewardedAd = ads->CreateRewardedAd(RewardedAdUnitId);
  if (!rewardedAd) return;
  engine::RewardedAd& ad = *rewardedAd;
  ad.onAdLoaded = [this] { HandleRewardedAdLoaded(); };
  ad.onAdFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
  ad.onAdOpening = [this] { HandleRewardedAdOpening(); };
  ad.onAdFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
  ad.onUserEarnedReward = [this](const std::string& type, double amount) {
    HandleUserEarnedReward(type, amount);
  };
  ad.onAdClosed = [this] { HandleRewardedAdClosed(); };
  ad.LoadAd();
}

void AdsManager::RequestInterstitial() {
  engine::AdNetwork* ads = GetWorld().services.ads;
  // This test comes before the old advertisement is destroyed, so without a network the current
  // one stays as it is.
  if (!ads) return;
  // The one before is let go; a real network would leak it, ours forgets it.
  if (interstitial) interstitial->Destroy();
  interstitial = ads->CreateInterstitial(InterstitialAdUnitId);
  if (!interstitial) return;
  engine::InterstitialAd& ad = *interstitial;
  ad.onAdLoaded = [this] { HandleAdLoaded(); };
  ad.onAdFailedToLoad = [this](const std::string& m) { HandleFailedToReceiveAd(m); };
  ad.onAdOpening = [this] { HandleAdOpened(); };
  ad.onAdClosed = [this] { HandleAdClosed(); };
  ad.LoadAd();
}

void AdsManager::ShowRewardedAd() {
  // Does nothing, and leaves both flags as they were, unless an advertisement is ready.
  if (!RewardedAdLoaded()) return;
  rewardedAd->Show();
  // Each show method sets both flags, one on and one off, so a choice left from an earlier showing
  // cannot decide this reward.
  CrystalReward = true;
  ContinueReward = false;
}

void AdsManager::ShowContinueAd() {
  if (!RewardedAdLoaded()) return;
  rewardedAd->Show();
  CrystalReward = false;
  ContinueReward = true;
}

void AdsManager::ShowInterstitial() {
  // An interstitial earns nothing, so the reward flags are left alone.
  if (InterstitialLoaded()) interstitial->Show();
}

// ---- events ----

void AdsManager::HandleAdLoaded() {
  engine::Log::Line("HandleAdLoaded event received");
}

void AdsManager::HandleFailedToReceiveAd(const std::string& message) {
  engine::Log::Line("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleAdOpened() {
  engine::Log::Line("HandleAdOpened event received");
}

void AdsManager::HandleAdClosed() {
  engine::Log::Line("HandleAdClosed event received");
  // Only lets the shown one go; unlike the rewarded kind, no successor is requested here.
  if (interstitial) interstitial->Destroy();
}

void AdsManager::HandleRewardedAdLoaded() {
  engine::Log::Line("HandleRewardedAdLoaded event received");
  RewardedRetryWait = kFirstRetryWait;
  SetShown(RewardedAdButton, true);
}

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  engine::Log::Line("HandleRewardedAdFailedToLoad event received with message: " + message);
  // One dropped request must not cost the gift and every continue until the
  // next start: the load is tried again, each time after a longer wait.
  RewardedRetryIn = RewardedRetryWait;
}

void AdsManager::HandleRewardedAdOpening() {
  engine::Log::Line("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  engine::Log::Line("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdsManager::HandleRewardedAdClosed() {
  engine::Log::Line("HandleRewardedAdClosed event received");
  // Each showing uses up its advertisement, so the next one is requested as soon as this one
  // closes, whether or not a reward was earned.
  RequestRewardedAd();
}

void AdsManager::HandleUserEarnedReward(const std::string& type, double amount) {
  char number[32];
  // Writes the shortest digits that read back as the same amount, without a terminating zero;
  // r.ptr marks the end. If the conversion failed, the number is left empty in the log.
  const auto r = std::to_chars(number, number + sizeof number, amount);
  engine::Log::Line("HandleRewardedAdRewarded event received for " +
                    std::string(number, r.ec == std::errc() ? r.ptr : number) + " " + type);
  // With neither flag set the event is logged but nothing is granted.
  if (CrystalReward)
    GrantCrystals();
  else if (ContinueReward)
    GrantContinue();
}

void AdsManager::GrantCrystals() {
  SetShown(MainMenuPanel, false);
  SetShown(RewardPanel, true);
  const int n = engine::Random::RandomInt(kGiftMin, kGiftMax);
  if (RCT) RCT->SetInt(n);
  engine::SettingsStore* store = GetWorld().services.settings;
  if (GameManager* gm = GameManager::ManagerInstance) {
    // A balance stored near the top of the int range must not wrap.
    gm->TotalCrystalsCollected = engine::SaturatingAdd(gm->TotalCrystalsCollected, n);
    if (store) {
      store->SetInt(SaveKeys::kCrystals, gm->TotalCrystalsCollected);
      store->Save();
    }
  }
  Seams::UnlockAchievement("achievement_do_you_feel_lucky");
  SetShown(TimerObject, true);
  TimeRemaining = kCooldown;
  if (store) {
    store->SetFloat(SaveKeys::kTimeRemaining, kCooldown);
    store->Save();
  }
  TimerRunning = true;
}

void AdsManager::GrantContinue() {
  SetShown(ContinueCanvas, false);
  // However the offer ended meanwhile, the run goes on without "Game Over" over it.
  SetShown(GameOverPanel, false);
  SetShown(InGameCanvas, true);
  GameManager* gm = GameManager::ManagerInstance;
  if (gm) gm->ContinueInvincibilty = true;
  const engine::SettingsStore* store = GetWorld().services.settings;
  const int choice = store ? store->GetInt(SaveKeys::kLastPlaneSelected, 0) : 0;
  if (choice == kWrightChoice) {
    if (WrightMovement::instance) WrightMovement::instance->Retry();
  } else if (PlaneMovement::instance) {
    PlaneMovement::instance->Retry();
  }
  if (gm) gm->ContinueGameRestart();
  if (OI) OI->Reorient();
  Seams::UnlockAchievement("achievement_never_gonna_give_you_up");
}

void AdsManager::Reflect(engine::Reflector& r) {
  r.Field("MainMenuPanel", MainMenuPanel);
  r.Field("RewardPanel", RewardPanel);
  r.Field("InGameCanvas", InGameCanvas);
  r.Field("ContinueCanvas", ContinueCanvas);
  r.Field("GameOverPanel", GameOverPanel);
  r.Field("TimerObject", TimerObject);
  r.Field("RewardedAdButton", RewardedAdButton);
  r.Field("OI", OI);
  r.Field("TimerMesh", TimerMesh);
  r.Field("RewardCrystalText", RewardCrystalText);
  r.Field("RCT", RCT);
  r.Field("Timer", Timer);
  r.Field("AdManagerInstance", AdManagerInstance);
  // The advertisements show as their state: "none", "loading", "loaded", "showing".
  r.Value("interstitial", [this] { return engine::Json(StateName(interstitial.get())); });
  r.Value("rewardedAd", [this] { return engine::Json(StateName(rewardedAd.get())); });
  r.Field("TimerRunning", TimerRunning);
  r.Field("CrystalReward", CrystalReward);
  r.Field("ContinueReward", ContinueReward);
  r.Field("TimeRemaining", TimeRemaining);
  r.Field("LastSavedTime", LastSavedTime);
  r.Field("TimeGap", TimeGap);
  r.Field("LatestSavedTime", LatestSavedTime);
  r.Field("RewardedRetryIn", RewardedRetryIn);
  r.Field("RewardedRetryWait", RewardedRetryWait);
  r.Field("InterstitialAdUnitId", InterstitialAdUnitId);
  r.Field("RewardedAdUnitId", RewardedAdUnitId);

  r.Op("RequestInterstitial", this, &AdsManager::RequestInterstitial);
  r.Op("RequestRewardedAd", this, &AdsManager::RequestRewardedAd);
  r.Op("ShowRewardedAd", this, &AdsManager::ShowRewardedAd);
  r.Op("ShowContinueAd", this, &AdsManager::ShowContinueAd);
  r.Op("ShowInterstitial", this, &AdsManager::ShowInterstitial);
  r.Op("DisplayTime", this, &AdsManager::DisplayTime);
}

}  // namespace game
