#pragma once
// Where a part of the game calls into one that is built after it or lives in
// another folder: plain function pointers, null until the full scene joins
// them (ConnectSeams in game/scene/Scene.cpp). With one left empty, as in a
// unit test, the call does nothing (and a question answers "no").

namespace game {

struct Seams {
  // Unlocks an achievement named by its constant ("achievement_big_spender"):
  // the shop's, the pick-ups' and the advertisements'.
  static inline void (*unlockAchievement)(const char* constantName) = nullptr;
  // A purchase went through (a colour, a texture, a plane or a sky): its chime.
  static inline void (*purchased)() = nullptr;
  // Repaints the pooled obstacles out of view, 30 % of them in the plane's colour.
  static inline void (*recolourObstacles)() = nullptr;
  // Ends the magnet mode of whichever plane carries it.
  static inline void (*stopMagnet)() = nullptr;
  // Start the fever on the paper plane / the second plane: each plane's boost
  // component puts its class-wide FeverMode here at creation and takes it
  // back when destroyed.
  static inline void (*paperFever)() = nullptr;
  static inline void (*wrightFever)() = nullptr;
  // The advertisement manager, for the collision control: whether the
  // rewarded advertisement (the continue offer) and the interstitial are
  // ready, and loading and showing the interstitial. Empty: nothing is ever
  // loaded, so every death ends the run.
  static inline bool (*rewardedLoaded)() = nullptr;
  static inline bool (*interstitialLoaded)() = nullptr;
  static inline void (*requestInterstitial)() = nullptr;
  static inline void (*showInterstitial)() = nullptr;

  static void UnlockAchievement(const char* constantName) {
    if (unlockAchievement) unlockAchievement(constantName);
  }
  static void Purchased() {
    if (purchased) purchased();
  }
  static void RecolourObstacles() {
    if (recolourObstacles) recolourObstacles();
  }
  static void StopMagnet() {
    if (stopMagnet) stopMagnet();
  }
  static bool RewardedLoaded() { return rewardedLoaded && rewardedLoaded(); }
  static bool InterstitialLoaded() { return interstitialLoaded && interstitialLoaded(); }
  static void RequestInterstitial() {
    if (requestInterstitial) requestInterstitial();
  }
  static void ShowInterstitial() {
    if (showInterstitial) showInterstitial();
  }

  // Every seam empty again, for tests.
  static void Reset() {
    unlockAchievement = nullptr;
    purchased = nullptr;
    recolourObstacles = nullptr;
    stopMagnet = nullptr;
    paperFever = nullptr;
    wrightFever = nullptr;
    rewardedLoaded = nullptr;
    interstitialLoaded = nullptr;
    requestInterstitial = nullptr;
    showInterstitial = nullptr;
  }
};

}  // namespace game
