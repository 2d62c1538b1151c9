#pragma once
// The game's one link to the advertising network. It keeps one interstitial
// (shown between runs; when is the collision control's call) and one rewarded
// advertisement, which pays either a crystal gift from the menu, after which a
// five-minute cooldown runs, or the continue of a run after a death. The
// cooldown is counted against the device's clock, so it runs on while the app
// is paused or closed ("TimeRemaining" and "LastSavedTime" carry it over).

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/shop/SaveKeys.h"

namespace game {

class Orbit;

// Keys beyond the game's original table, kept apart from it.
struct AdsKeys {
  // The latest clock reading ever saved with the cooldown: time is counted
  // from it, so a clock put back and then forward again gives nothing back.
  static constexpr SaveKey kLatestSavedTime{
      .name = "LatestSavedTime", .kind = KeyKind::String, .owner = "AdsManager"};
  static constexpr std::array<SaveKey, 1> kAll = {kLatestSavedTime};
};

class AdsManager final : public engine::Component {
  SKY_COMPONENT(AdsManager)
 public:
  static constexpr float kCooldown = 300;  // seconds between crystal gifts
  static constexpr int kGiftMin = 50;      // crystals, both ends included
  static constexpr int kGiftMax = 200;
  static constexpr int kWrightChoice = 5;  // "LastPlaneSelected" of the second plane
  // A rewarded load that fails is tried again after a wait that doubles from
  // the first up to the last (seconds of real time), as networks ask.
  static constexpr float kFirstRetryWait = 10;
  static constexpr float kLongestRetryWait = 300;

  // ---- fields, in declared order; references are set by the scene ----
  engine::GameObject* MainMenuPanel = nullptr;   // hidden when the gift is granted
  engine::GameObject* RewardPanel = nullptr;     // announces the gift
  engine::GameObject* InGameCanvas = nullptr;    // shown when a continue is granted
  engine::GameObject* ContinueCanvas = nullptr;  // the continue offer, hidden then
  engine::GameObject* GameOverPanel = nullptr;   // ours: never left up under a continued run
  engine::GameObject* TimerObject = nullptr;     // the cooldown display
  engine::GameObject* RewardedAdButton = nullptr;
  Orbit* OI = nullptr;
  engine::Text* TimerMesh = nullptr;          // nothing uses it
  engine::Text* RewardCrystalText = nullptr;  // nothing uses it
  engine::Text* RCT = nullptr;                // the crystals granted
  engine::Text* Timer = nullptr;              // the cooldown, minutes and seconds
  static AdsManager* AdManagerInstance;
  std::shared_ptr<engine::InterstitialAd> interstitial;  // null until first requested
  std::shared_ptr<engine::RewardedAd> rewardedAd;
  bool TimerRunning = false;
  bool CrystalReward = false;   // the rewarded advertisement on screen pays crystals
  bool ContinueReward = false;  // ...or a continue
  float TimeRemaining = 0;
  double LastSavedTime = 0;  // clock reading of the last pause or quit
  double TimeGap = 0;        // time between that and the last resume or start
  double LatestSavedTime = 0;  // the latest reading ever saved ("LatestSavedTime")
  // The next rewarded load try: seconds of real time left (0: none pending),
  // and the wait the one after a further failure gets.
  float RewardedRetryIn = 0;
  float RewardedRetryWait = kFirstRetryWait;
  // The advertising account's ad units (configuration).
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void Reflect(engine::Reflector& r) override;

  // Creates and loads a fresh interstitial (the collision control asks for it).
  void RequestInterstitial();
  // Creates and loads a fresh rewarded advertisement, replacing the last.
  void RequestRewardedAd();
  // Shows the rewarded advertisement for crystals, if it has loaded.
  void ShowRewardedAd();
  // Shows the rewarded advertisement for a continue, if it has loaded.
  void ShowContinueAd();
  // Writes the cooldown as "MM:SS", counting the second under way.
  void DisplayTime(float TimeToDisplay);

  // What the collision control asks at a death; false or nothing while the
  // advertisement does not exist.
  bool RewardedAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
  bool InterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
  // The rewarded advertisement on screen was opened for a continue.
  bool ContinueAdOnScreen() const {
    return ContinueReward && rewardedAd && rewardedAd->State() == engine::AdState::Showing;
  }
  void ShowInterstitial();

  // The network's events; each writes its line to the debug log.
  void HandleAdLoaded();
  void HandleFailedToReceiveAd(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const std::string& type, double amount);

  // "none", "loading", "loaded" or "showing"; "none" for no advertisement.
  static const char* StateName(const engine::Advertisement* ad);
  // The device's local clock in seconds since the start of year 1 (0 without a clock).
  double ClockReading() const;
  // "LastSavedTime" as stored: the shortest decimal text that reads back the same.
  static std::string TimeText(double seconds);
  // Reads that text back; false for anything but a finite decimal number.
  static bool ParseTime(std::string_view text, double& out);

 private:
  void GrantCrystals();
  void GrantContinue();
  void SaveCooldown();
  // Counts the time since the saved reading off the cooldown and shows it.
  void CatchUp();
  // Reads "LatestSavedTime", if there is a readable one.
  void LoadLatestReading(const engine::SettingsStore& store);
  void CountDownRetry();
  // After a start or a resume: catches up from the stored reading, or runs a
  // cooldown left from now when there is no usable reading.
  void ResumeCooldown(const engine::SettingsStore& store);

  char timerText_[32] = {};
};

}  // namespace game
