// Streak scoring: each broken obstacle in a row is worth more, in bands, with a
// word of praise on the first obstacle of each band and the fever at the top.

#include <charconv>
#include <climits>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/SaturatingInt.h"
#include "game/core/Seams.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

struct StreakBand {
  int first;  // streak counter before the call, both ends included
  int last;
  int multiplier;         // 0: leave the multiplier as it is
  int bonus;              // added to the score here; the caller adds the obstacle's own point
  std::string_view word;  // shown on the band's first obstacle; empty: none
  bool startsFever = false;
};

constexpr StreakBand kStreakBands[] = {
    {0, 2, 0, 0, {}},
    {3, 6, 2, 1, "Good!"},
    {7, 10, 3, 2, "Excellent!"},
    {11, 16, 4, 3, "Perfect!"},
    {17, 22, 5, 4, "Amazing!"},
    {23, 28, 6, 5, "Awesome!"},
    {29, 34, 7, 6, "Fantastic!"},
    {35, INT_MAX, 10, 9, "Fever!", true},
};

// Each band's bonus is what its multiplier adds over a plain point.
constexpr bool BonusesMatchMultipliers() {
  for (const StreakBand& b : kStreakBands)
    if (b.multiplier != 0 && b.bonus != b.multiplier - 1) return false;
  return true;
}
static_assert(BonusesMatchMultipliers());

const StreakBand* FindBand(int c) {
  for (const StreakBand& b : kStreakBands)
    if (c >= b.first && c <= b.last) return &b;
  return nullptr;
}

}  // namespace

void GameManager::Streak() {
  const int c = ScoreTierCounter;
  ScoreTierCounter = c == INT_MAX ? c : c + 1;

  // The second plane, when it is the one in use, gets the fever and the plus text.
  const bool wrightFlies = Wright && Wright->ActiveSelf();
  const StreakBand* band = FindBand(c);
  // Once the fever runs, the top band has nothing more to give until the
  // fever's end resets the streak.
  if (band && band->startsFever && Fever) band = nullptr;

  if (band) {
    if (band->multiplier != 0) ScoreMultiplier = band->multiplier;
    Score = engine::SaturatingAdd(Score, band->bonus);  // a score set near INT_MAX stays there
    const bool showWord = !band->word.empty() && (band->startsFever || c == band->first);
    if (showWord && InGameText) {
      InGameText->Object().SetActive(true);
      InGameText->color.w = 1;  // an earlier fade may have left it transparent
      InGameText->SetText({});
      InGameText->SetText(band->word);
    }
    if (band->startsFever) {
      Fever = true;
      void (*fever)() = wrightFlies ? Seams::wrightFever : Seams::paperFever;
      if (fever) fever();
    }
  }

  if (PlusText) {
    char buf[16];
    buf[0] = '+';
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, ScoreMultiplier);
    PlusText->SetText(std::string_view(buf, size_t(res.ptr - buf)));
  }
  // The plus text pops up at the plane that broke the obstacle: the second
  // plane flies well below the paper plane's place.
  const engine::GameObject* flying = wrightFlies ? Wright : Player;
  if (PTextCanvas && flying) {
    const engine::Vec3 plane = flying->Position();
    const engine::Vec3 own = PTextCanvas->Position();
    PTextCanvas->SetPosition(engine::Vec3(plane.x, plane.y, own.z));
  }
  if (PlusTextAnimator) PlusTextAnimator->Play("PlusTextAnim");
}

}  // namespace game
