/*
 * Holds the game-services identifiers as writable strings, together with two parallel tables: the
 * fixed names and the addresses of the strings. SetValues, Reset, Value and NameOf all work by
 * position, so index i must mean the same constant in both tables. Configuration overwrites the
 * strings in place, and code that names a constant directly sees the new value without going
 * through a table. Nothing here locks, so values should be set before other threads read them.
 */
#include "game/services/GameServiceIds.h"

namespace game {

// Each string starts out equal to its own name, the same text that Reset restores. Code that runs
// during another file's static initialisation should not read these, since the order of
// initialisation between files is not fixed.
std::string GameServiceIds::achievement_do_you_feel_lucky = "achievement_do_you_feel_lucky";
std::string GameServiceIds::achievement_spread_your_wings = "achievement_spread_your_wings";
std::string GameServiceIds::achievement_never_gonna_give_you_up =
    "achievement_never_gonna_give_you_up";
std::string GameServiceIds::achievement_the_first_flight = "achievement_the_first_flight";
std::string GameServiceIds::achievement_connoisseur = "achievement_connoisseur";
std::string GameServiceIds::achievement_master_collector = "achievement_master_collector";
// The one entry that is not an achievement, at index 6. IsAchievement tells it apart by the first
// 12 characters, "leaderboard_" against "achievement_", so the prefixes of the names carry
// meaning.
std::string GameServiceIds::leaderboard_score_leaderboard = "leaderboard_score_leaderboard";
std::string GameServiceIds::achievement_advanced_collector = "achievement_advanced_collector";
// The numbered series is not in numeric order: ix has index 8, iv has 9 and vii has 10. Look an
// entry up by its name rather than working out an index from its numeral.
std::string GameServiceIds::achievement_fly_me_to_the_moon_ix = "achievement_fly_me_to_the_moon_ix";
std::string GameServiceIds::achievement_fly_me_to_the_moon_iv = "achievement_fly_me_to_the_moon_iv";
std::string GameServiceIds::achievement_fly_me_to_the_moon_vii =
    "achievement_fly_me_to_the_moon_vii";
std::string GameServiceIds::achievement_expert_collector = "achievement_expert_collector";
std::string GameServiceIds::achievement_social_flight = "achievement_social_flight";
std::string GameServiceIds::achievement_uncharted = "achievement_uncharted";
std::string GameServiceIds::achievement_critique = "achievement_critique";
std::string GameServiceIds::achievement_fly_me_to_the_moon_viii =
    "achievement_fly_me_to_the_moon_viii";
std::string GameServiceIds::achievement_fly_me_to_the_moon_v = "achievement_fly_me_to_the_moon_v";
std::string GameServiceIds::achievement_fly_me_to_the_moon_iii =
    "achievement_fly_me_to_the_moon_iii";
std::string GameServiceIds::achievement_fly_me_to_the_moon_i = "achievement_fly_me_to_the_moon_i";
std::string GameServiceIds::achievement_intermediate_collector =
    "achievement_intermediate_collector";
std::string GameServiceIds::achievement_big_spender = "achievement_big_spender";
std::string GameServiceIds::achievement_making_it_yours = "achievement_making_it_yours";
std::string GameServiceIds::achievement_first_in_a_spectrum = "achievement_first_in_a_spectrum";
std::string GameServiceIds::achievement_fly_me_to_the_moon_ii = "achievement_fly_me_to_the_moon_ii";
std::string GameServiceIds::achievement_the_collector = "achievement_the_collector";
std::string GameServiceIds::achievement_fly_me_to_the_moon_vi = "achievement_fly_me_to_the_moon_vi";
std::string GameServiceIds::achievement_collector_initiate = "achievement_collector_initiate";

// A new constant needs a declaration, a definition, a larger kCount and an entry at the same
// position here and in kValues. The compiler rejects too many entries but accepts too few: a short
// list here ends in empty names, and a short kValues ends in null pointers that the methods below
// would dereference.
const std::array<std::string_view, GameServiceIds::kCount> GameServiceIds::kNames = {
    "achievement_do_you_feel_lucky",
    "achievement_spread_your_wings",
    "achievement_never_gonna_give_you_up",
    "achievement_the_first_flight",
    "achievement_connoisseur",
    "achievement_master_collector",
    "leaderboard_score_leaderboard",
    "achievement_advanced_collector",
    "achievement_fly_me_to_the_moon_ix",
    "achievement_fly_me_to_the_moon_iv",
    "achievement_fly_me_to_the_moon_vii",
    "achievement_expert_collector",
    "achievement_social_flight",
    "achievement_uncharted",
    "achievement_critique",
    "achievement_fly_me_to_the_moon_viii",
    "achievement_fly_me_to_the_moon_v",
    "achievement_fly_me_to_the_moon_iii",
    "achievement_fly_me_to_the_moon_i",
    "achievement_intermediate_collector",
    "achievement_big_spender",
    "achievement_making_it_yours",
    "achievement_first_in_a_spectrum",
    "achievement_fly_me_to_the_moon_ii",
    "achievement_the_collector",
    "achievement_fly_me_to_the_moon_vi",
    "achievement_collector_initiate",
};

namespace {

// The constants in the order of kNames.
const std::array<std::string*, GameServiceIds::kCount> kValues = {
    &GameServiceIds::achievement_do_you_feel_lucky,
    &GameServiceIds::achievement_spread_your_wings,
    &GameServiceIds::achievement_never_gonna_give_you_up,
    &GameServiceIds::achievement_the_first_flight,
    &GameServiceIds::achievement_connoisseur,
    &GameServiceIds::achievement_master_collector,
    &GameServiceIds::leaderboard_score_leaderboard,
    &GameServiceIds::achievement_advanced_collector,
    &GameServiceIds::achievement_fly_me_to_the_moon_ix,
    &GameServiceIds::achievement_fly_me_to_the_moon_iv,
    &GameServiceIds::achievement_fly_me_to_the_moon_vii,
    &GameServiceIds::achievement_expert_collector,
    &GameServiceIds::achievement_social_flight,
    &GameServiceIds::achievement_uncharted,
    &GameServiceIds::achievement_critique,
    &GameServiceIds::achievement_fly_me_to_the_moon_viii,
    &GameServiceIds::achievement_fly_me_to_the_moon_v,
    &GameServiceIds::achievement_fly_me_to_the_moon_iii,
    &GameServiceIds::achievement_fly_me_to_the_moon_i,
    &GameServiceIds::achievement_intermediate_collector,
    &GameServiceIds::achievement_big_spender,
    &GameServiceIds::achievement_making_it_yours,
    &GameServiceIds::achievement_first_in_a_spectrum,
    &GameServiceIds::achievement_fly_me_to_the_moon_ii,
    &GameServiceIds::achievement_the_collector,
    &GameServiceIds::achievement_fly_me_to_the_moon_vi,
    &GameServiceIds::achievement_collector_initiate,
};

}  // namespace

// The index is not checked and must be below kCount, so 0 to 26. The result refers to the constant
// itself, not a copy, so a reference kept by the caller shows whatever a later SetValues or Reset
// writes.
const std::string& GameServiceIds::Value(size_t i) {
  return *kValues[i];
}

// The array type fixes the number of values at 27 but not their order. Two swapped entries would
// go unnoticed here and send reports to the wrong identifier.
void GameServiceIds::SetValues(const std::array<std::string, kCount>& values) {
  for (size_t i = 0; i < kCount; ++i) *kValues[i] = values[i];
}

// Undoes SetValues from kNames, which is never written. Afterwards NameOf gives back each name
// unchanged, because name and value are equal again and no two names are alike.
void GameServiceIds::Reset() {
  for (size_t i = 0; i < kCount; ++i) kValues[i]->assign(kNames[i]);
}

// Searches the current values in table order, so if two constants hold the same value the earlier
// name is returned. The view points at literal text and stays valid for the whole run, even after
// the values are changed.
std::string_view GameServiceIds::NameOf(std::string_view value) {
  for (size_t i = 0; i < kCount; ++i)
    if (*kValues[i] == value) return kNames[i];
  // An empty view means no match; callers test for it, as the services command does to fall back
  // to the raw identifier.
  return {};
}

}  // namespace game
