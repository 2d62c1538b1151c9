#pragma once
// The identifiers of the leaderboard and the 26 achievements. Everything that
// reports names them by these constants; their values are the game-services
// project's identifiers, which are configuration ("gameServices" in
// assets/config.json, checked on load) and are set once when the scene is
// built. Until then each holds its own name, which is what the local client
// would accept as well.

#include <array>
#include <string>
#include <string_view>

namespace game {

class GameServiceIds {
 public:
  static std::string achievement_do_you_feel_lucky;
  static std::string achievement_spread_your_wings;
  static std::string achievement_never_gonna_give_you_up;
  static std::string achievement_the_first_flight;
  static std::string achievement_connoisseur;
  static std::string achievement_master_collector;
  static std::string leaderboard_score_leaderboard;
  static std::string achievement_advanced_collector;
  static std::string achievement_fly_me_to_the_moon_ix;
  static std::string achievement_fly_me_to_the_moon_iv;
  static std::string achievement_fly_me_to_the_moon_vii;
  static std::string achievement_expert_collector;
  static std::string achievement_social_flight;
  static std::string achievement_uncharted;
  static std::string achievement_critique;
  static std::string achievement_fly_me_to_the_moon_viii;
  static std::string achievement_fly_me_to_the_moon_v;
  static std::string achievement_fly_me_to_the_moon_iii;
  static std::string achievement_fly_me_to_the_moon_i;
  static std::string achievement_intermediate_collector;
  static std::string achievement_big_spender;
  static std::string achievement_making_it_yours;
  static std::string achievement_first_in_a_spectrum;
  static std::string achievement_fly_me_to_the_moon_ii;
  static std::string achievement_the_collector;
  static std::string achievement_fly_me_to_the_moon_vi;
  static std::string achievement_collector_initiate;

  static constexpr size_t kCount = 27;
  // Every constant's name, in declared order.
  static const std::array<std::string_view, kCount> kNames;

  // The value of the constant at index i of kNames.
  static const std::string& Value(size_t i);
  // Sets every value, in the order of kNames.
  static void SetValues(const std::array<std::string, kCount>& values);
  // Back to the names themselves (for tests that build several scenes).
  static void Reset();
  // The name of the constant holding value; empty when none does.
  static std::string_view NameOf(std::string_view value);
  // Whether the constant at index i is an achievement (all but the leaderboard).
  static bool IsAchievement(size_t i) { return kNames[i].substr(0, 12) == "achievement_"; }
};

}  // namespace game
