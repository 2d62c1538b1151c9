#pragma once
// The advertising SDK, as a port (game/services/LocalAdNetwork is ours).

#include <functional>
#include <memory>
#include <string>

namespace engine {

// ---- advertising ----
// The advertising SDK as the game sees it: one interstitial and one rewarded
// advertisement at a time, each created for an ad unit, loaded, shown once.
// Every event is delivered on the main loop, never inside the call that
// caused it.

enum class AdState { None, Loading, Loaded, Showing };

class Advertisement {
 public:
  virtual ~Advertisement() = default;
  // Subscribed by the game before LoadAd; an empty slot ignores the event.
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;

  // Loads with a default request; the outcome comes as loaded or failed-to-load.
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the app with the advertisement. An advertisement is shown once.
  virtual void Show() = 0;
  // None before loading, after a failed load, once closed or destroyed.
  virtual AdState State() const = 0;
};

class InterstitialAd : public Advertisement {
 public:
  // No event arrives after this; the object may then be let go.
  virtual void Destroy() = 0;
};

class RewardedAd : public Advertisement {
 public:
  std::function<void(const std::string& message)> onAdFailedToShow;
  // Watched to the end: the reward's type and amount, before the closed event.
  std::function<void(const std::string& type, double amount)> onUserEarnedReward;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace engine
