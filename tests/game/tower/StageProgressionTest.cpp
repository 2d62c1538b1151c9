/*
 * Drives the stage bar from filling to its consequences: the stage number, obstacle restraint,
 * difficulty tier, bonus rounds, achievements, saved values and obstacle colours. Most tests fill
 * the slider by hand and call StageProgress directly, so a stage-up does not depend on the tower's
 * movement. The Stages fixture keeps the settings store and game-services client outside the
 * tower, which lets a second Launch read what the first one saved. Tests about bonus rolls seed
 * the shared random generator just before the stage-up, because the result depends on the first
 * draw after the seed. The rest step the world to check timed behaviour.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "TowerFixture.h"
#include "engine/Animator.h"
#include "engine/MemoryGameServices.h"
#include "engine/SettingsStore.h"
#include "game/services/GameServiceIds.h"
#include "game/services/PlayServices.h"
#include "game/shop/SaveKeys.h"
#include "game/tower/StageProgression.h"
#include "game/tower/StageTables.h"

namespace game {
namespace {

using testing::TowerFixture;

TEST(StageProgression, AFullBarRaisesTheSignalEmptiesTheBarAndAdvancesTheStage) {
  TowerFixture t;
  t.Start();
  EXPECT_EQ(StageProgression::SPInstance, t.sp);
  t.slider->maxValue = 10;
  // With a maximum of 10, a value of 9.5 must change nothing, while exactly 10 counts as full.
  t.slider->SetValue(9.5f);
  t.sp->StageProgress();  // not full yet
  EXPECT_FALSE(t.sp->StageUp);
  EXPECT_EQ(t.gm->Stage, 0);
  t.slider->SetValue(10);
  t.sp->StageProgress();
  EXPECT_TRUE(t.sp->StageUp);
  EXPECT_EQ(t.slider->Value(), 0);
  EXPECT_EQ(t.gm->Stage, 1);
}

// The first seed whose first draw from 0..99 passes the test.
template <class Pred>
uint64_t SeedWhoseFirstRoll(Pred pred) {
  // Each trial reseeds the generator and uses up its first draw, so on return the shared generator
  // is one draw past the seed. Callers must seed again with the result to get the wanted roll. If
  // no seed fits, the test is marked failed but goes on with seed 0.
  for (uint64_t s = 1; s < 100000; ++s) {
    engine::Random::Seed(s);
    if (pred(engine::Random::RandomInt(0, 99))) return s;
  }
  ADD_FAILURE() << "no such seed";
  return 0;
}

// A tower over a store and a game-services client that outlive it, so a test
// can launch again on what the last launch saved.
class Stages : public ::testing::Test {
 protected:
  // Declared before the tower because members are destroyed in reverse order: the world holds
  // plain pointers to both and has to go first.
  engine::MemorySettingsStore store;
  engine::MemoryGameServices client;
  std::unique_ptr<TowerFixture> t;

  void SetUp() override { GameServiceIds::Reset(); }

  void Launch() {
    // The old tower is destroyed before the new one is built. Assignment alone would build the new
    // one first, leaving two towers alive around the static SPInstance.
    t.reset();
    t = std::make_unique<TowerFixture>();
    // Services, PlayServices and the scene's bar maximum must be in place before Start, since
    // starting is when saved progress is read and may replace that maximum.
    t->world.services.settings = &store;
    t->world.services.gameServices = &client;
    t->world.CreateObject("PlayServices").AddComponent<PlayServices>();
    t->slider->maxValue = 10;
    t->Start();
  }
  // A stage-up from the stage before `stage`, with the bonus roll kept out.
  void StageUpTo(int stage) {
    // StageProgress adds one, so this starts a stage early. RoundsActive off stops the bonus roll,
    // and rewinding StageCounter on every call keeps a long run of stage-ups from reaching the
    // count that switches rolls back on.
    t->gm->Stage = stage - 1;
    t->gm->RoundsActive = false;
    t->sp->StageCounter = 0;
    StageUp();
  }
  void StageUp() {
    // Reads the current maximum each time because every stage-up raises it; a fixed 10 would no
    // longer fill the bar on the second call.
    t->slider->SetValue(t->slider->maxValue);
    t->sp->StageProgress();
  }
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> ids;
    for (const auto& a : client.Unlocked()) ids.push_back(a.id);
    return ids;
  }
};

TEST_F(Stages, StageFiveStoresARestraintOfElevenAtOnceAndStageSixChangesNothing) {
  Launch();
  StageUpTo(5);
  EXPECT_EQ(t->gm->ObstacleRestraint, 11);
  EXPECT_EQ(store.GetInt(SaveKeys::kObstacleRestraint), 11);
  // The key is removed so that any write during stage six shows up; otherwise the 11 saved by
  // stage five would hide it.
  store.DeleteKey(SaveKeys::kObstacleRestraint);
  StageUpTo(6);
  EXPECT_EQ(t->gm->ObstacleRestraint, 11);
  EXPECT_FALSE(store.HasKey(SaveKeys::kObstacleRestraint));
}

TEST_F(Stages, TheRestraintStepsAddUpToThirteenAndEndAtZeroOnStage109) {
  Launch();
  // Every stage is visited in turn because each step subtracts from what the earlier ones left.
  // Running on to 120 shows that nothing takes the restraint below the zero reached on 109.
  for (int stage = 1; stage <= 120; ++stage) {
    StageUpTo(stage);
    if (stage == 108) {
      EXPECT_EQ(t->gm->ObstacleRestraint, 1);
    }
  }
  EXPECT_EQ(t->gm->ObstacleRestraint, 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kObstacleRestraint), 0);
}

TEST_F(Stages, StageTenUnlocksTheFirstMilestoneAndStageElevenNothing) {
  Launch();
  // Jumping straight to stage ten skips stage five, so the value that stage leaves behind is set
  // by hand; stage ten then takes it from 11 to 10.
  t->gm->ObstacleRestraint = 11;
  StageUpTo(10);
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"achievement_fly_me_to_the_moon_i"});
  EXPECT_EQ(t->gm->ObstacleRestraint, 10);
  StageUpTo(11);
  EXPECT_EQ(Unlocked().size(), 1u);
}

TEST_F(Stages, EveryMilestoneUnlocksItsOwnAchievement) {
  Launch();
  for (const stages::Milestone& m : stages::kMilestones) StageUpTo(m.stage);
  const std::vector<std::string> expected = {
      "achievement_fly_me_to_the_moon_i",   "achievement_fly_me_to_the_moon_ii",
      "achievement_fly_me_to_the_moon_iii", "achievement_fly_me_to_the_moon_iv",
      "achievement_fly_me_to_the_moon_v",   "achievement_fly_me_to_the_moon_vi",
      "achievement_fly_me_to_the_moon_vii", "achievement_fly_me_to_the_moon_viii",
      "achievement_fly_me_to_the_moon_ix"};
  EXPECT_EQ(Unlocked(), expected);
}

// A stage-up and a launch choose the tier by separate rules, so each stage carries an expected
// value for both.
struct TierCase {
  int stage;
  int onStageUp;
  int atLaunch;  // with the tier at 0 before
};

class StageTiers : public Stages, public ::testing::WithParamInterface<TierCase> {};

TEST_P(StageTiers, AStageUpAndALaunchGiveTheirTier) {
  const TierCase c = GetParam();
  Launch();
  StageUpTo(c.stage);
  EXPECT_EQ(t->gm->DifficultyTier, c.onStageUp) << "stage-up to " << c.stage;
  // The stage-up saved the stage; the next launch finds it.
  Launch();
  EXPECT_EQ(t->gm->Stage, c.stage);
  EXPECT_EQ(t->gm->DifficultyTier, c.atLaunch) << "launch on " << c.stage;
}

// The two columns differ on stages 60 and 108, where a launch gives the bonus tier 14 but a
// stage-up gives 4 and 0. Neighbouring rows such as 14 and 15, or 74 and 75, pin the stages where
// the tier changes, including the drop from 7 back to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StageTiers,
    ::testing::Values(TierCase{7, 0, 0}, TierCase{14, 0, 0}, TierCase{15, 1, 1}, TierCase{40, 2, 2},
                      TierCase{59, 3, 3}, TierCase{60, 4, 14}, TierCase{61, 4, 4},
                      TierCase{67, 5, 5}, TierCase{74, 7, 7}, TierCase{75, 1, 1},
                      TierCase{100, 3, 3}, TierCase{104, 8, 8}, TierCase{107, 9, 9},
                      TierCase{108, 0, 14}, TierCase{109, 0, 0}, TierCase{119, 3, 3},
                      TierCase{125, 10, 10}, TierCase{129, 11, 11}, TierCase{132, 12, 12},
                      TierCase{134, 13, 13}));

// Tier 14 alone does not mean a bonus round is running: this path leaves BonusRound off, the rolls
// active and the banner routine unstarted.
TEST_F(Stages, ALaunchOnStageSixtyGivesTheBonusTierWithoutTouchingTheRounds) {
  store.SetInt(SaveKeys::kStage, 60);
  Launch();
  EXPECT_EQ(t->gm->DifficultyTier, 14);
  EXPECT_FALSE(t->gm->BonusRound);
  EXPECT_TRUE(t->gm->RoundsActive);
  EXPECT_FALSE(t->sp->Bonus);
}

TEST_F(Stages, TheBarMaximumGrowsByAHalfAndIsFoundAgainAfterARelaunch) {
  Launch();
  // The bonus roll is left on here; its outcome affects none of the values checked below.
  StageUp();
  EXPECT_FLOAT_EQ(t->slider->maxValue, 10.5f);
  EXPECT_FLOAT_EQ(store.GetFloat(SaveKeys::kMaxValue), 10.5f);
  EXPECT_EQ(store.GetInt(SaveKeys::kStage), 1);
  EXPECT_GE(store.Saves(), 1);
  Launch();  // the scene's maximum is 10 again, the store's wins
  EXPECT_FLOAT_EQ(t->slider->maxValue, 10.5f);
  EXPECT_EQ(t->gm->Stage, 1);
  EXPECT_EQ(t->sp->CurrentStageText, nullptr);  // the fixture has no labels; nothing breaks
}

// Rolls run from 0 to 99 and 5 is the highest that wins, so 5 and 6 test both sides of the limit.
TEST_F(Stages, ARollOfFiveGivesABonusRoundAndASixDoesNot) {
  for (const int roll : {5, 6}) {
    // Without this the second pass would launch on the stage and bar maximum saved by the first.
    store.DeleteAll();
    Launch();
    t->gm->Stage = 3;
    // Seeded after Launch and right before the stage-up, so that no other draw can take the chosen
    // number.
    engine::Random::Seed(SeedWhoseFirstRoll([roll](int r) { return r == roll; }));
    StageUp();
    const bool bonus = roll == 5;
    EXPECT_EQ(t->gm->DifficultyTier, bonus ? 14 : 0) << roll;
    EXPECT_EQ(t->gm->BonusRound, bonus) << roll;
    EXPECT_EQ(t->gm->RoundsActive, !bonus) << roll;
    EXPECT_EQ(bool(t->sp->Bonus), bonus) << "the banner routine starts with a bonus";
  }
}

TEST_F(Stages, ABonusPausesTheRollForFourStageUpsAndTheFifthRollsAgain) {
  Launch();
  t->gm->Stage = 20;
  const uint64_t hit = SeedWhoseFirstRoll([](int r) { return r <= 5; });
  engine::Random::Seed(hit);
  StageUp();  // stage-up k rolls a bonus
  ASSERT_EQ(t->gm->DifficultyTier, 14);
  EXPECT_EQ(t->sp->StageCounter, 1);
  for (int k = 1; k <= 4; ++k) {
    // Cleared by hand, so a true value below can only come from a new roll in this stage-up. The
    // winning seed makes any such roll visible.
    t->gm->BonusRound = false;
    engine::Random::Seed(hit);  // a roll now would be a bonus again
    StageUp();
    EXPECT_FALSE(t->gm->BonusRound) << "no roll on stage-up k+" << k;
    EXPECT_EQ(t->gm->DifficultyTier, 1) << "k+" << k;
  }
  EXPECT_TRUE(t->gm->RoundsActive);
  EXPECT_EQ(t->sp->StageCounter, 0);
  engine::Random::Seed(hit);
  StageUp();
  EXPECT_TRUE(t->gm->BonusRound) << "stage-up k+5 rolls";
  EXPECT_EQ(t->gm->DifficultyTier, 14);
}

// A tier is drawn when the counter stands at 0 before the stage-up. From 0 the four stage-ups
// leave 1, 2, 0 and 1, so the first and fourth draw while the second and third keep the tier.
TEST_F(Stages, PastStage135ANewRandomTierComesEveryThirdStageUp) {
  Launch();
  t->gm->Stage = 140;
  t->gm->RoundsActive = false;
  t->gm->DifficultyTier = 14;
  std::vector<int> counters;
  std::vector<int> tiers;
  for (int i = 0; i < 4; ++i) {
    t->sp->StageCounter = 0;  // keeps the bonus roll paused
    StageUp();
    counters.push_back(store.GetInt(SaveKeys::kRandomTierCounter, -1));
    tiers.push_back(t->gm->DifficultyTier);
    // Draws stop at 13, so 14 serves as a marker: finding it after a stage-up proves the tier was
    // left alone.
    t->gm->DifficultyTier = 14;  // what the tier was before the next stage-up
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_LE(tiers[0], 13) << "drawn, and never the bonus tier";
  EXPECT_EQ(tiers[1], 14) << "kept";
  EXPECT_EQ(tiers[2], 14) << "kept";
  EXPECT_LE(tiers[3], 13) << "drawn again";
}

// The launch itself advances the counter, from 1 to 2, just as a stage-up does; the next stage-up
// wraps it to 0. Neither draws a tier, because the counter was not 0 beforehand.
TEST_F(Stages, ALaunchPast135WithASavedCounterOfOneKeepsTheTierUntilTheCounterWraps) {
  store.SetInt(SaveKeys::kStage, 150);
  store.SetInt(SaveKeys::kRandomTierCounter, 1);
  Launch();
  EXPECT_EQ(t->gm->DifficultyTier, 0);
  EXPECT_EQ(t->sp->RandomTierCounter, 2);
  t->gm->RoundsActive = false;
  StageUp();
  EXPECT_EQ(t->gm->DifficultyTier, 0);
  EXPECT_EQ(t->sp->RandomTierCounter, 0);
}

TEST_F(Stages, ABonusKeptPast135RestartsTheBannerAtEveryStageUp) {
  Launch();
  t->gm->Stage = 140;
  // Starting at 1 keeps the random tier draw out of both stage-ups, so the seeded number goes to
  // the bonus roll and the resulting 14 survives the second one.
  t->sp->RandomTierCounter = 1;
  engine::Random::Seed(SeedWhoseFirstRoll([](int r) { return r <= 5; }));
  StageUp();
  ASSERT_EQ(t->gm->DifficultyTier, 14);
  const engine::RoutineHandle first = t->sp->Bonus;
  StageUp();  // counter 2: the tier stays 14, no roll
  EXPECT_EQ(t->gm->DifficultyTier, 14);
  EXPECT_NE(t->sp->Bonus, first);
  // The earlier routine must be stopped, not just replaced, or two of them would drive the same
  // banner.
  EXPECT_FALSE(t->world.RoutineRunning(first));
}

TEST_F(Stages, StoredValuesAreHeldToWhatTheGameCouldHaveWritten) {
  store.SetInt(SaveKeys::kStage, -40);
  // NaN compares false with everything, so a check for values at or below zero would let it
  // through; it has to be rejected explicitly. The counter's valid range is 0 to 2, hence 9
  // becomes 2.
  store.SetFloat(SaveKeys::kMaxValue, std::nanf(""));
  store.SetInt(SaveKeys::kRandomTierCounter, 9);
  Launch();
  EXPECT_EQ(t->gm->Stage, 0);
  EXPECT_FLOAT_EQ(t->slider->maxValue, 10) << "the scene's maximum stays";
  EXPECT_EQ(t->sp->RandomTierCounter, 2);

  store.SetFloat(SaveKeys::kMaxValue, -3);
  Launch();
  EXPECT_FLOAT_EQ(t->slider->maxValue, 10);
}

TEST_F(Stages, AStageUpAtTheLargestStoredStageDoesNotOverflow) {
  store.SetInt(SaveKeys::kStage, INT_MAX);
  store.SetInt(SaveKeys::kRandomTierCounter, 1);
  Launch();
  engine::Text& next = t->world.CreateObject("NextStageText").AddComponent<engine::Text>();
  t->sp->NextStageText = &next;
  t->gm->RoundsActive = false;
  StageUp();
  EXPECT_EQ(t->gm->Stage, INT_MAX);
  EXPECT_EQ(store.GetInt(SaveKeys::kStage), INT_MAX);
  // The label shows the stage plus one, which does not fit an int here, so the sum needs a wider
  // type even though the stage itself stays at its maximum.
  EXPECT_EQ(next.GetText(), "2147483648");
}

TEST_F(Stages, AContinueGivesBackTheBarItHadAtTheDeath) {
  Launch();
  t->gm->Demo = false;
  t->gm->CylinderSpeed = 0;  // no feed, so the values stay exact
  t->slider->SetValue(3.2f);
  t->gm->Dead = true;
  t->Steps(1);
  EXPECT_EQ(t->slider->Value(), 0) << "a death empties the bar at once";
  EXPECT_FLOAT_EQ(t->gm->TempSliderValue, 3.2f);
  t->slider->SetValue(1.5f);  // the slowing tower feeds it
  t->Steps(1);
  EXPECT_EQ(t->slider->Value(), 0);
  EXPECT_FLOAT_EQ(t->gm->TempSliderValue, 3.2f) << "only the first dead frame keeps the value";

  t->gm->Dead = false;
  t->gm->Continued = true;
  // The bar is given back once the tower is fast enough: a speed of 4 leaves Continued waiting,
  // while 5 restores the value and clears the flag. The tolerances allow for what the moving tower
  // feeds in meanwhile.
  t->gm->CylinderSpeed = 4;
  t->Steps(1);
  EXPECT_LT(t->slider->Value(), 1) << "not yet: the tower is still slow";
  EXPECT_TRUE(t->gm->Continued);
  t->gm->CylinderSpeed = 5;
  t->Steps(1);
  EXPECT_NEAR(t->slider->Value(), 3.2f, 0.05f);
  EXPECT_FALSE(t->gm->Continued);
}

TEST_F(Stages, TheStageUpPulsesTheBarPlaysTheSoundAndShowsTheSparks) {
  Launch();
  auto& bar = t->slider->Object().AddComponent<engine::Animator>();
  bar.AddState("StageUp", 0.4f);
  t->sp->SliderAnimator = &bar;
  engine::GameObject& sparksObject = t->world.CreateObject("StageSparks");
  sparksObject.SetActive(false);
  t->sp->StageSparks = &sparksObject.AddComponent<engine::ParticleSystem>();
  engine::Text& current = t->world.CreateObject("CurrentStageText").AddComponent<engine::Text>();
  t->sp->CurrentStageText = &current;
  // Read beforehand because the test checks the increase of 0.1, not a particular starting value.
  const float modifier = t->sp->ScoreModifier;
  StageUp();
  EXPECT_EQ(bar.PlayCount(), 1);
  EXPECT_EQ(bar.CurrentState(), "StageUp");
  EXPECT_TRUE(sparksObject.ActiveSelf());
  EXPECT_EQ(current.GetText(), "1");
  EXPECT_FLOAT_EQ(t->sp->ScoreModifier, modifier + 0.1f);
}

TEST_F(Stages, TheBonusBannerShowsAfterEightAndAHalfSecondsAndFadesAway) {
  Launch();
  engine::GameObject& banner = t->world.CreateObject("BonusText");
  banner.SetActive(false);
  auto& anim = banner.AddComponent<engine::Animator>();
  engine::AnimState& fade = anim.AddState("BonusFade", 0.6f);
  auto& disabler = banner.AddComponent<BonusTextDisabler>();
  disabler.BonusAnim = &anim;
  fade.events.push_back({0.6f, [&disabler] { disabler.Disable(); }});
  t->sp->BonusTextObject = &banner;

  t->gm->DifficultyTier = 14;
  t->sp->StopRoutine(t->sp->Bonus);
  // Restarted by hand so the timing counts from here. At 50 steps a second the banner appears at
  // step 425, the fade starts 0.7 s later at about 460 and ends 0.6 s after that at about 490; the
  // checks at 420, 430, 470 and 510 fall between these moments.
  t->sp->Bonus = t->sp->StartRoutine(t->sp->BonusEnable());
  t->Steps(420);  // 8.4 s
  EXPECT_FALSE(banner.ActiveSelf());
  t->Steps(10);
  EXPECT_TRUE(banner.ActiveSelf());
  EXPECT_EQ(anim.PlayCount(), 0) << "it holds for 0.7 s first";
  t->Steps(40);
  EXPECT_EQ(anim.PlayCount(), 1);
  t->Steps(40);
  EXPECT_FALSE(banner.ActiveSelf()) << "the end of the fade switches it off";
}

class Recolouring : public ::testing::Test {
 protected:
  TowerFixture t;
  std::vector<engine::MaterialRef> palette;

  void SetUp() override {
    // The colours differ only in red, so one comparison tells which palette entry a copy received.
    for (float r : {0.1f, 0.5f, 0.9f}) {
      auto m = std::make_shared<engine::Material>();
      m->baseColor = engine::Color(r, 0.2f, 0.3f, 1);
      palette.push_back(m);
    }
    t.gm->Colors = palette;
    t.gm->ColorIndex = 2;
    t.AddCameraOnChunk1();
    t.Start();
    t.world.Tick(testing::kFrame);  // a visibility pass
  }
  bool InPalette(const engine::Renderer& r) const {
    // Compares colours rather than material pointers, so a copy of a palette material also counts.
    for (const auto& m : palette)
      if (r.EffectiveMaterial()->baseColor == m->baseColor) return true;
    return false;
  }
};

TEST_F(Recolouring, CopiesOutOfSightGetPaletteColoursFavouringThePlanesAndThoseInViewKeepTheirs) {
  engine::Renderer* seen = nullptr;
  for (engine::Renderer* r : t.pooler->ObstacleRenderers)
    if (r->IsVisible() && r->Object().ActiveSelf()) seen = r;
  ASSERT_NE(seen, nullptr) << "chunk 1 carries obstacles in view";
  const engine::Color before =
      seen->EffectiveMaterial() ? seen->EffectiveMaterial()->baseColor : engine::Color(-1);
  t.sp->RecolorObstacles();
  int planes = 0, hidden = 0;
  for (engine::Renderer* r : t.pooler->ObstacleRenderers) {
    // Inactive copies count as out of sight even if their renderer is still marked visible, so
    // both conditions are needed.
    if (r->IsVisible() && r->Object().ActiveSelf()) continue;
    ++hidden;
    ASSERT_TRUE(InPalette(*r));
    planes += r->EffectiveMaterial()->baseColor == palette[2]->baseColor ? 1 : 0;
  }
  // The share checked next is random. With 300 copies its standard deviation is about 0.029, so
  // the 0.06 tolerance is roughly two deviations; a smaller sample would stray outside it more
  // often.
  ASSERT_GT(hidden, 300);
  // 30 % the plane's own, plus its share of the uniform 70 %: about 53 %.
  EXPECT_NEAR(double(planes) / hidden, 0.3 + 0.7 / 3, 0.06);
  ASSERT_NE(seen->EffectiveMaterial(), nullptr);
  EXPECT_EQ(seen->EffectiveMaterial()->baseColor, before);
}

}  // namespace
}  // namespace game
