#pragma once
// What a stage-up changes, as data: the milestone achievements, the steps down
// of the obstacle restraint and the tier each stretch of stages is played in.
// StageProgression reads these; nothing here has behaviour.

#include <array>
#include <string>

#include "game/services/GameServiceIds.h"

namespace game::stages {

inline constexpr int kBonusTier = 14;
inline constexpr int kRandomTierFrom = 135;   // from here the random-tier rule sets the tier
inline constexpr int kRandomTierMax = 13;     // a random tier is never the bonus tier
inline constexpr int kRandomTierCycle = 3;    // a new random tier every third stage-up
inline constexpr int kBonusRollMax = 99;      // the bonus roll draws 0..99
inline constexpr int kBonusRollHit = 5;       // ...and 0..5 (6 %) is a bonus round
inline constexpr int kBonusPause = 5;         // stage-ups a bonus round pauses the roll for
inline constexpr float kMaxValueStep = 0.5f;  // the bar grows by this per stage-up
inline constexpr float kScoreModifierStep = 0.1f;
inline constexpr int kRestraintMax = 13;   // the restraint's default, before any step down
inline constexpr float kKeepSpeed = 5.0f;  // a continue gives the bar back from this tower speed

// A stage whose reaching unlocks an achievement.
struct Milestone {
  int stage;
  const std::string* achievement;
};
inline constexpr std::array<Milestone, 9> kMilestones = {{
    {10, &GameServiceIds::achievement_fly_me_to_the_moon_i},
    {50, &GameServiceIds::achievement_fly_me_to_the_moon_ii},
    {100, &GameServiceIds::achievement_fly_me_to_the_moon_iii},
    {200, &GameServiceIds::achievement_fly_me_to_the_moon_iv},
    {300, &GameServiceIds::achievement_fly_me_to_the_moon_v},
    {400, &GameServiceIds::achievement_fly_me_to_the_moon_vi},
    {500, &GameServiceIds::achievement_fly_me_to_the_moon_vii},
    {600, &GameServiceIds::achievement_fly_me_to_the_moon_viii},
    {700, &GameServiceIds::achievement_fly_me_to_the_moon_ix},
}};

// Reaching `stage` lowers the obstacle restraint by `step`; the steps add up to
// 13, so from the default the restraint reaches 0 at stage 109.
struct RestraintStep {
  int stage;
  int step;
};
inline constexpr std::array<RestraintStep, 11> kRestraintSteps = {{
    {5, 2},
    {10, 1},
    {15, 2},
    {25, 1},
    {30, 1},
    {35, 1},
    {50, 1},
    {74, 1},
    {80, 1},
    {86, 1},
    {109, 1},
}};

// The tier of stages first..last: reached by a stage-up, and found at launch.
// kKeep at launch leaves the tier as it is (0 after a launch). A launch on 60
// or 108 starts in the bonus tier, where a stage-up gives 4 and 0.
inline constexpr int kKeep = -1;
struct TierSpan {
  int first;
  int last;
  int onStageUp;
  int atLaunch;
};
inline constexpr std::array<TierSpan, 21> kTierSpans = {{
    {0, 14, 0, kKeep},       {15, 39, 1, 1},
    {40, 49, 2, 2},          {50, 59, 3, 3},
    {60, 60, 4, kBonusTier}, {61, 63, 4, 4},
    {64, 67, 5, 5},          {68, 71, 6, 6},
    {72, 74, 7, 7},          {75, 80, 1, 1},
    {81, 100, 3, 3},         {101, 104, 8, 8},
    {105, 107, 9, 9},        {108, 108, 0, kBonusTier},
    {109, 113, 0, 0},        {114, 119, 3, 3},
    {120, 122, 4, 4},        {123, 125, 10, 10},
    {126, 129, 11, 11},      {130, 132, 12, 12},
    {133, 134, 13, 13},
}};  // from kRandomTierFrom on, the random-tier rule sets the tier

// The span holding stage, or null for negative stages and those of the random rule.
constexpr const TierSpan* SpanOf(int stage) {
  for (const TierSpan& s : kTierSpans)
    if (stage >= s.first && stage <= s.last) return &s;
  return nullptr;
}

}  // namespace game::stages
