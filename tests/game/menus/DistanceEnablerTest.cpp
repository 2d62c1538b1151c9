#include "engine/MemoryGameServices.h"
#include "game/menus/DistanceEnabler.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/services/GameServiceIds.h"
#include "game/services/PlayServices.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// A game-over panel with its two lines, the run state and the services.
class DistanceEnablerTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  engine::MemoryGameServices client;
  std::unique_ptr<engine::World> world;
  GameManager* gm = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* label = nullptr;
  engine::Text* best = nullptr;
  DistanceEnabler* distance = nullptr;
  engine::GameObject* badge = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    GameServiceIds::Reset();
    world = std::make_unique<engine::World>();
    world->services.settings = &store;
    world->services.gameServices = &client;
    world->BeginBuild();
    gm = &world->CreateObject("GameManager").AddComponent<GameManager>();
    world->CreateObject("PlayServices").AddComponent<PlayServices>();
    panel = &world->CreateObject("GameOverPanel");
    label = &world->CreateObject("GameOverScoreText", panel).AddComponent<engine::Text>();
    best = &world->CreateObject("GameOverBestText", panel).AddComponent<engine::Text>();
    distance = &panel->AddComponent<DistanceEnabler>();
    distance->DistanceLabel = label;
    distance->DistanceText = best;
    badge = &world->CreateObject("NewBestBadge", panel);
    distance->NewBestBadge = badge;
    best->Object().SetActive(false);  // as the scene builds it
    badge->SetActive(false);
    panel->SetActive(false);
    world->EndBuild();
    Tick();
  }
  void TearDown() override { world.reset(); }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0f / 60);
  }

  // A run ends with this score: the panel comes up.
  void EndRun(int score) {
    // The score has to be in place first: the label is written during SetActive, before another
    // frame runs.
    gm->Score = score;
    panel->SetActive(true);
  }

  size_t Reports() const {
    return client.Scores(GameServiceIds::leaderboard_score_leaderboard).size();
  }
};

TEST_F(DistanceEnablerTest, ANewBestIsStoredReportedAndShown) {
  store.SetFloat(SaveKeys::kBestDistance, 100);
  EndRun(120);
  EXPECT_EQ(label->GetText(), "120") << "the score shows at once";
  EXPECT_EQ(store.GetFloat(SaveKeys::kBestDistance), 120);
  EXPECT_GE(store.Saves(), 1) << "flushed";
  const auto scores = client.Scores(GameServiceIds::leaderboard_score_leaderboard);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 120);
  EXPECT_FALSE(best->Object().ActiveSelf()) << "the best waits half a second";
  EXPECT_EQ(gm->Score, 120);

  // 35 frames at 1/60 s come to about 0.58 s, just past the half-second wait.
  Tick(35);
  EXPECT_TRUE(best->Object().ActiveSelf());
  EXPECT_EQ(best->GetText(), "Best 120");
  EXPECT_EQ(gm->Score, 0) << "the run's score is spent";
}

TEST_F(DistanceEnablerTest, ARunUnderTheBestReportsNothing) {
  store.SetFloat(SaveKeys::kBestDistance, 100);
  // Counted after the seeding, so the comparison below covers this run alone.
  const int saves = store.Saves();
  EndRun(80);
  Tick(35);
  EXPECT_EQ(label->GetText(), "80");
  EXPECT_EQ(best->GetText(), "Best 100");
  EXPECT_EQ(store.GetFloat(SaveKeys::kBestDistance), 100);
  EXPECT_EQ(store.Saves(), saves);
  EXPECT_EQ(Reports(), 0u);
}

TEST_F(DistanceEnablerTest, ARunEqualToTheBestIsNoNewBest) {
  store.SetFloat(SaveKeys::kBestDistance, 100);
  EndRun(100);
  Tick(35);
  EXPECT_EQ(best->GetText(), "Best 100");
  // "Best 100" would read the same for a new best of 100, so the empty report list is what tells
  // the two apart.
  EXPECT_EQ(Reports(), 0u);
}

// A first run of 0 is a score like any other: the leaderboard lists it
// rather than saying there is none yet.
class DistanceEnablerFirstRunTest : public DistanceEnablerTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(DistanceEnablerFirstRunTest, TheFirstRunOnAFreshInstallIsTheBestWhateverItScored) {
  const int score = GetParam();
  EndRun(score);
  Tick(35);
  EXPECT_EQ(best->GetText(), "Best " + std::to_string(score));
  EXPECT_TRUE(store.HasKey(SaveKeys::kBestDistance));
  const auto scores = client.Scores(GameServiceIds::leaderboard_score_leaderboard);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, score);
  // The next run as good is no new best.
  panel->SetActive(false);
  EndRun(score);
  Tick(35);
  EXPECT_EQ(Reports(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scores, DistanceEnablerFirstRunTest, ::testing::Values(7, 0));

TEST_F(DistanceEnablerTest, HidingThePanelHidesBothLinesAndTheNextRunStartsAfresh) {
  EndRun(50);
  Tick(35);
  panel->SetActive(false);
  // The panel's own state is not asked here: each line must have been switched off itself, or it
  // would come back with the panel.
  EXPECT_FALSE(label->Object().ActiveSelf());
  EXPECT_FALSE(best->Object().ActiveSelf());

  // Hidden before the half second: the routine ends with the panel, so the
  // score of a quick retry is not wiped.
  EndRun(30);
  Tick(5);
  panel->SetActive(false);
  gm->Score = 12;
  // Five frames were about 0.08 s. A full second more gives a routine that outlived the panel
  // ample time to wipe the 12.
  Tick(60);
  EXPECT_EQ(gm->Score, 12);
  EXPECT_FALSE(best->Object().ActiveSelf());
}

TEST_F(DistanceEnablerTest, NoStoreNoServicesStillShowsTheScore) {
  world->services.settings = nullptr;
  world->services.gameServices = nullptr;
  EndRun(42);
  Tick(35);
  EXPECT_EQ(label->GetText(), "42");
  // With no stored best to compare with, the run's own score stands as the best.
  EXPECT_EQ(best->GetText(), "Best 42");
}

// "New best!" is up only when the run beats the best kept before it; a first
// run counts as beating a best of 0, so a first run of 0 is no new best.
struct BadgeCase {
  const char* what;
  float storedBest;  // < 0: none stored
  int score;
  bool badge;
};

class DistanceEnablerBadgeTest : public DistanceEnablerTest,
                                 public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(DistanceEnablerBadgeTest, TheBadgeIsUpOnlyForANewBest) {
  const BadgeCase& c = GetParam();
  if (c.storedBest >= 0) store.SetFloat(SaveKeys::kBestDistance, c.storedBest);
  EndRun(c.score);
  EXPECT_EQ(badge->ActiveSelf(), c.badge) << c.what;
  Tick(35);
  EXPECT_EQ(badge->ActiveSelf(), c.badge) << c.what << ", half a second on";
  panel->SetActive(false);
  EXPECT_FALSE(badge->ActiveSelf()) << c.what << ": it goes with the panel";
  // The same score again is no new best.
  EndRun(c.score);
  EXPECT_FALSE(badge->ActiveSelf()) << c.what << ", the second time";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DistanceEnablerBadgeTest,
    ::testing::Values(BadgeCase{"beats 100 with 120", 100, 120, true},
                      BadgeCase{"80 under 100", 100, 80, false},
                      BadgeCase{"equals 100", 100, 100, false},
                      BadgeCase{"a first run of 7", -1, 7, true},
                      BadgeCase{"a first run of 0", -1, 0, false}));

}  // namespace
}  // namespace game
