#pragma once
// What the achievements screen says about each achievement: a short title and
// one line on what earns it, in the order the screen lists them (stages, then
// crystals, then the shop, then the rest). Lines are kept short enough to fit
// one row of a portrait phone.

#include <array>
#include <string_view>

namespace game {

struct AchievementText {
  std::string_view name;  // the GameServiceIds constant
  std::string_view title;
  std::string_view description;
};

inline constexpr std::array<AchievementText, 26> kAchievementTexts = {{
    {"achievement_fly_me_to_the_moon_i", "Fly Me to the Moon I", "Reach stage 10"},
    {"achievement_fly_me_to_the_moon_ii", "Fly Me to the Moon II", "Reach stage 50"},
    {"achievement_fly_me_to_the_moon_iii", "Fly Me to the Moon III", "Reach stage 100"},
    {"achievement_fly_me_to_the_moon_iv", "Fly Me to the Moon IV", "Reach stage 200"},
    {"achievement_fly_me_to_the_moon_v", "Fly Me to the Moon V", "Reach stage 300"},
    {"achievement_fly_me_to_the_moon_vi", "Fly Me to the Moon VI", "Reach stage 400"},
    {"achievement_fly_me_to_the_moon_vii", "Fly Me to the Moon VII", "Reach stage 500"},
    {"achievement_fly_me_to_the_moon_viii", "Fly Me to the Moon VIII", "Reach stage 600"},
    {"achievement_fly_me_to_the_moon_ix", "Fly Me to the Moon IX", "Reach stage 700"},
    {"achievement_collector_initiate", "Collector Initiate", "Collect 10 crystals"},
    {"achievement_intermediate_collector", "Intermediate Collector", "Collect 50 crystals"},
    {"achievement_advanced_collector", "Advanced Collector", "Collect 100 crystals"},
    {"achievement_expert_collector", "Expert Collector", "Collect 500 crystals"},
    {"achievement_master_collector", "Master Collector", "Collect 1,000 crystals"},
    {"achievement_the_collector", "The Collector", "Collect 10,000 crystals"},
    {"achievement_first_in_a_spectrum", "First in a Spectrum", "Buy a colour for a plane"},
    {"achievement_making_it_yours", "Making It Yours", "Buy a texture for a plane"},
    {"achievement_spread_your_wings", "Spread Your Wings", "Buy a plane"},
    {"achievement_connoisseur", "Connoisseur", "Own five planes"},
    {"achievement_the_first_flight", "The First Flight", "Buy the Wright Flyer"},
    {"achievement_uncharted", "Uncharted", "Buy a background"},
    {"achievement_big_spender", "Big Spender", "Spend 10,000 crystals in the shop"},
    {"achievement_do_you_feel_lucky", "Do You Feel Lucky?", "Take the crystal gift of a video"},
    {"achievement_never_gonna_give_you_up", "Never Gonna Give You Up",
     "Watch a video to fly on after a crash"},
    {"achievement_critique", "Critique", "Rate the game"},
    {"achievement_social_flight", "Social Flight", "Not awarded in this version"},
}};

}  // namespace game
