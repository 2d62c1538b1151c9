// What a player reads during a run: the warning's strength by the plane's
// height, the score's pop, the streak's multiplier as it climbs and breaks,
// the fever's banner; and, on the whole scene, the first flight's hints clear
// of the plane.

#include <gtest/gtest.h>

#include <cmath>

#include "../core/RunCoreFixture.h"
#include "game/feel/RunHud.h"
#include "game/menus/FirstFlightGuide.h"
#include "game/scene/FeelScene.h"
#include "support/FullScene.h"

namespace game {
namespace {

TEST(RunHudWarning, GrowsFromNothingToFullAsThePlaneNearsTheBottom) {
  struct Case {
    float height;  // of the plane's centre in the view, 0 its bottom edge
    float strength;
  };
  const Case cases[] = {
      {0.9f, 0},  {0.5f, 0}, {RunHud::kWarnFrom, 0}, {0.16f, 0.5f},
      {RunHud::kWarnFull, 1}, {0, 1}, {-0.3f, 1},  // below the edge, dying
      {std::nanf(""), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(RunHud::WarningAt(c.height), c.strength, 1e-5f) << c.height;
}

class RunHudTest : public RunCoreFixture {
 protected:
  RunHud* hud = nullptr;

  void SetUp() override {
    RunCoreFixture::SetUp();
    BuildAndStart([this](SceneRefs& r) { hud = BuildFeelScene(world, r).hud; });
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->MultiplierText, nullptr);
    ASSERT_NE(hud->FeverText, nullptr);
    baseScore = hud->ScoreText->fontSize;
    baseMultiplier = hud->MultiplierText->fontSize;
  }
  void InRun() {
    refs.gamePanel->SetActive(true);  // as the start control does
    gm->Demo = false;
    gm->StartGame = true;
    gm->Dead = false;
    Tick();
  }
  // A break as the collision control makes it: the streak step, then the point.
  void Break() {
    gm->Streak();
    gm->Score += 1;
    Tick();
  }
  bool Up(const char* name) const { return world.Find(name) != nullptr; }
  float baseScore = 0;
  float baseMultiplier = 0;
};

TEST_F(RunHudTest, TheScorePopsAtEveryPointAndSettles) {
  InRun();
  Break();
  EXPECT_GT(hud->ScoreText->fontSize, baseScore * 1.05f);
  Tick(int(RunHud::kScorePopTime / kFrame) + 1);
  EXPECT_EQ(hud->ScoreText->fontSize, baseScore);
  Break();
  EXPECT_GT(hud->ScoreText->fontSize, baseScore * 1.05f) << "every point pops again";
}

TEST_F(RunHudTest, TheMenusDemoScoresNoPop) {
  gm->Score += 1;
  Tick();
  EXPECT_EQ(hud->ScoreText->fontSize, baseScore);
}

TEST_F(RunHudTest, TheMultiplierShowsAsItClimbsAndFallsAwayWhenTheStreakBreaks) {
  InRun();
  for (int i = 0; i < 3; ++i) Break();
  EXPECT_FALSE(Up("MultiplierText")) << "no multiplier before the streak's first band";
  Break();  // the fourth: x2
  ASSERT_TRUE(Up("MultiplierText"));
  EXPECT_EQ(hud->MultiplierText->GetText(), "x2");
  EXPECT_GT(hud->MultiplierText->fontSize, baseMultiplier) << "it pops as it climbs";
  for (int i = 0; i < 4; ++i) Break();  // the eighth: x3
  EXPECT_EQ(hud->MultiplierText->GetText(), "x3");

  // The fever's end (or a death) resets the streak: the last one falls in red.
  gm->ScoreMultiplier = 1;
  gm->ScoreTierCounter = 0;
  Tick();
  ASSERT_TRUE(Up("MultiplierText"));
  EXPECT_EQ(hud->MultiplierText->GetText(), "x3");
  EXPECT_GT(hud->MultiplierText->color.x, 0.9f);
  EXPECT_LT(hud->MultiplierText->color.y, 0.5f);
  Tick(int(RunHud::kBreakTime / kFrame) + 2);
  EXPECT_FALSE(Up("MultiplierText"));

  // A new streak starts it over in its own colour.
  for (int i = 0; i < 4; ++i) Break();
  ASSERT_TRUE(Up("MultiplierText"));
  EXPECT_EQ(hud->MultiplierText->GetText(), "x2");
  EXPECT_EQ(hud->MultiplierText->color.w, 1);
  EXPECT_GT(hud->MultiplierText->color.y, 0.6f);
}

TEST_F(RunHudTest, TheFeversBannerShowsWhileTheFeverRuns) {
  InRun();
  EXPECT_FALSE(Up("FeverText"));
  gm->Fever = true;
  Tick();
  EXPECT_TRUE(Up("FeverText"));
  gm->Fever = false;
  Tick();
  EXPECT_FALSE(Up("FeverText"));
}

// The hints sat across the plane: it starts a run at the middle of the view
// and sinks from there until the player holds, which is when "Hold to climb"
// is up.
class GuideClearOfThePlaneTest : public FullSceneTest {
 protected:
  GuideClearOfThePlaneTest() : FullSceneTest({.loadDelay = 1, .fill = 0}) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildWorld(5)); }
};

TEST_F(GuideClearOfThePlaneTest, EveryHintOfTheFirstFlightStaysClearOfThePlane) {
  auto* hud = world.FindComponent<RunHud>();
  auto* guide = world.FindComponent<FirstFlightGuide>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->Active);
  Tap("PlayButton");
  const float height = world.GetInput().ScreenSize().y;
  int shown = 0;
  float closest = 1e9f;
  bool held = false;
  // A second with no input (the hold hint up), then a steady rhythm.
  for (int frame = 0; frame < 300 && !gm->Dead; ++frame) {
    const bool hold = frame >= 60 && frame % 36 < 15;
    if (hold != held) {
      if (hold)
        world.GetInput().QueueTouchPress();
      else
        world.GetInput().QueueTouchRelease();
      held = hold;
    }
    Tick();
    if (!guide->HintText->Object().IsLive()) continue;
    ++shown;
    const engine::Rect r = guide->HintText->ScreenRect();
    const float planeY = (1 - hud->PlaneY) * height;  // from the bottom, as the rect
    const float gap = planeY > r.max.y ? planeY - r.max.y : planeY < r.min.y ? r.min.y - planeY : 0;
    closest = std::min(closest, gap / height);
  }
  ASSERT_GT(shown, 30) << "the guide showed no hint";
  EXPECT_GE(closest, 0.1f) << "a hint came within a tenth of the screen of the plane's centre";
}

}  // namespace
}  // namespace game
