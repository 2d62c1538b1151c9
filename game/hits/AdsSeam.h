#pragma once
// Where the collision control asks the advertisement manager about the
// continue offer and the interstitial. The manager fills these in when it
// exists; until then (and in tests that leave them empty) no advertisement is
// ever loaded, so every death ends the run, and a request does nothing.

namespace game {

struct AdsSeam {
  // Whether the rewarded advertisement is ready (the continue offer).
  static inline bool (*rewardedLoaded)() = nullptr;
  // Whether the interstitial is ready.
  static inline bool (*interstitialLoaded)() = nullptr;
  // Loads the interstitial for later.
  static inline void (*requestInterstitial)() = nullptr;
  // Shows the loaded interstitial.
  static inline void (*showInterstitial)() = nullptr;

  static bool RewardedLoaded() { return rewardedLoaded && rewardedLoaded(); }
  static bool InterstitialLoaded() { return interstitialLoaded && interstitialLoaded(); }
  static void RequestInterstitial() {
    if (requestInterstitial) requestInterstitial();
  }
  static void ShowInterstitial() {
    if (showInterstitial) showInterstitial();
  }
  // Back to "nothing loaded", for tests.
  static void Reset() {
    rewardedLoaded = nullptr;
    interstitialLoaded = nullptr;
    requestInterstitial = nullptr;
    showInterstitial = nullptr;
  }
};

}  // namespace game
