#pragma once
// What the event and invariant tables see: the running game, the monkey's own
// random stream (separate from the engine's, so the monkey's choices never
// shift the game's draws) and what the last frames showed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioTap.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace monkey {

// SplitMix64: small, seedable, the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform over [lo, hi], both ends included.
  int64_t Int(int64_t lo, int64_t hi) { return lo + int64_t(Next() % uint64_t(hi - lo + 1)); }
  float Float(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1 << 24); }

 private:
  uint64_t state_;
};

struct Context {
  engine::World* world = nullptr;
  Rng rng{1};
  uint64_t seed = 0;
  int64_t frame = 0;  // frames ticked so far
  int fps = 60;
  int64_t* clockMs = nullptr;  // the simulated local clock
  bool quitRequested = false;  // the game asked to quit (the back key in the menu)
  bool relaunch = false;       // an event asks for a quit and a fresh start

  // The finger the monkey moves about (pointer 0) and where it went down.
  bool fingerDown = false;
  engine::Vec2 fingerAt{0};

  // Seen this frame: the plays the audio tap heard, and rewarded
  // advertisements watched to the end (their log lines).
  std::vector<engine::AudioTap::Entry> plays;
  int gifts = 0;
  // Frames in a row in which the player had nothing live to touch.
  int64_t framesStuck = 0;
  bool cooldownNegative = false;
  // The planes' crystal counters (found once per launch) and their sum after
  // the last frame: each crystal picked up adds one to both it and the balance.
  struct Counter {
    const void* component;  // a game::PlaneCrystalCollection
    int last = 0;
    bool wasLive = false;   // live at an earlier check (the first live frame loads the store)
  };
  std::vector<Counter> crystalCounters;
  bool countersFound = false;  // the gift's cooldown was below 0 after the last frame

  // Crystals the planes' counters took this frame, as the crystal ledger saw
  // them (-1: not known this frame).
  int64_t pickupsThisFrame = -1;
  // Where a run's parts meet. Frames of game time in a row with the flown
  // plane out of view and unprotected in a run; every crystal on the tower
  // and whether it was counted at the last check; the run's two panels and
  // the looping sounds of a run (all found once per launch).
  int64_t framesUnseen = 0;
  struct Crystal {
    const void* component;  // a game::CrystalCollection
    bool counted = false;
  };
  std::vector<Crystal> crystals;
  bool crystalsFound = false;
  const engine::GameObject* gameOverPanel = nullptr;
  const engine::GameObject* continueCanvas = nullptr;
  bool panelsFound = false;
  std::vector<const engine::AudioSource*> runLoops;
  bool loopsFound = false;
  std::string scratchPath;  // a button's path, built in place each frame
  std::vector<const engine::Component*> switches;  // game::SwitchLook
  const engine::Component* switchFlags = nullptr;    // game::UIManager
  bool switchesFound = false;

  // Baselines: the balance at the first check of the first launch, the rest
  // at the first check after each launch.
  bool baselined = false;
  int lastBalance = 0;
  int lastSpent = 0;
  float ringRadius = 0;
  size_t poolCopies = 0;
  std::map<std::string, size_t> poolSizes;
  size_t objectsAtStart = 0;
  // The shop and the plane switch (found once per launch, components of
  // game::MarketPlaceUI and game::PlaneSwitch) and the textures the save
  // files held at the launch, for what the flying plane may wear.
  bool wardrobeFound = false;
  const void* shop = nullptr;
  const void* planeSwitch = nullptr;
  std::map<int, std::vector<int>> texturesAtLaunch;
};

}  // namespace monkey
