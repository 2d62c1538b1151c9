/*
 * Takes the guide through a first flight and checks which hint is on screen as the state changes.
 * The hints follow what the player does and what is near, not a timer: hold, release, an obstacle
 * of another colour, then one of the plane's own. Breaking an own-coloured obstacle finishes the
 * guide and stores a key that keeps it away on later launches. A change shows in the text only
 * after a tick.
 */
#include "game/menus/FirstFlightGuide.h"

#include <gtest/gtest.h>

#include <string>

#include "../hits/HitsFixture.h"

namespace game {
namespace {

using Guide = FirstFlightGuide;

class FirstFlightGuideTest : public HitsFixture {
 protected:
  Guide* guide = nullptr;

  // The play button's part: the menu gives way to the in-run panel.
  void ShowGamePanel() {
    refs.menuPanel->SetActive(false);
    refs.gamePanel->SetActive(true);
    Tick();
  }
  void Launch() {
    Play();
    ShowGamePanel();
    guide = world.FindComponent<Guide>();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->HintText, nullptr);
  }
  // The line on screen, or "" when none shows.
  std::string Shown() const {
    return guide->HintText->Object().IsLive() ? guide->HintText->GetText() : "";
  }
  std::string Text(Guide::Hint h) const { return std::string(Guide::kHintTexts[size_t(h)]); }
  // An obstacle just beside the plane.
  engine::GameObject& NearObstacle(engine::Color colour) {
    engine::GameObject& o = Obstacle(colour);
    // Half the near distance along z is well within the guide's range, yet still clear of the
    // plane's own position.
    o.SetPosition(scene.player->Position() + engine::Vec3(0, 0, Guide::kNearDistance * 0.5f));
    return o;
  }
  // Gets the hold and release hints out of the way, so that a test can start with the obstacle
  // hints.
  void FlyTheFirstSteps() {
    pm->Flap();
    Tick();
    pm->NoFlap();
    Tick();
  }
};

TEST_F(FirstFlightGuideTest, EachHintComesWhenItMattersAndGoesWhenDone) {
  Launch();
  EXPECT_TRUE(guide->Active);
  EXPECT_EQ(Shown(), Text(Guide::kHold));
  Tick(30);
  EXPECT_EQ(Shown(), Text(Guide::kHold)) << "waits for the player";
  pm->Flap();
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kRelease));
  pm->NoFlap();
  Tick();
  EXPECT_EQ(Shown(), "") << "nothing near: nothing to say";

  engine::GameObject& other = NearObstacle(OtherColour());
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kOtherColour));
  // Both obstacles now sit at the same offset from the plane, so distance cannot explain which
  // hint wins.
  engine::GameObject& own = NearObstacle(PlaneColour());
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kOtherColour)) << "the danger stays on screen until it is passed";
  // Three times the near distance counts as passed, although the obstacle is still active.
  other.SetPosition(scene.player->Position() + engine::Vec3(0, 0, Guide::kNearDistance * 3));
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kOwnColour));
  // Showing the last hint is not enough to finish the guide; the obstacle has to be broken first.
  EXPECT_FALSE(store.HasKey(GuideKeys::kGuideDone));

  Touch(*paper, own);
  ASSERT_EQ(gm->Score, 1);
  Tick();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(guide->Active);
  ASSERT_TRUE(store.HasKey(GuideKeys::kGuideDone));
  EXPECT_EQ(std::get<int32_t>(store.Snapshot().at("GuideDone")), 1);
}

TEST_F(FirstFlightGuideTest, AnOwnColourPassedUnbrokenIsNotLearntAndComesBack) {
  Launch();
  FlyTheFirstSteps();
  engine::GameObject& own = NearObstacle(PlaneColour());
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kOwnColour));
  own.SetActive(false);  // gone past without touching it
  Tick();
  EXPECT_EQ(Shown(), "");
  NearObstacle(PlaneColour());
  Tick();
  EXPECT_EQ(Shown(), Text(Guide::kOwnColour));
}

TEST_F(FirstFlightGuideTest, NothingShowsInTheMenuOrAfterADeath) {
  // Built without Launch, because the hint must be read before a run starts.
  BuildHits();
  guide = world.FindComponent<Guide>();
  ASSERT_NE(guide, nullptr);
  Tick(10);
  EXPECT_EQ(Shown(), "") << "the menu's attract mode";
  StartRun();
  ShowGamePanel();
  EXPECT_EQ(Shown(), Text(Guide::kHold));
  // Touching another colour kills the plane, which takes the hint away without marking the guide
  // as done.
  Touch(*paper, NearObstacle(OtherColour()));
  ASSERT_TRUE(gm->Dead);
  Tick();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(store.HasKey(GuideKeys::kGuideDone)) << "the next flight guides again";
}

TEST_F(FirstFlightGuideTest, OnceDoneItStaysAwayUntilTheSettingsAreErased) {
  struct Case {
    bool stored;
    bool guides;
  };
  for (const Case k : {Case{true, false}, Case{false, true}}) {
    Rebuild();
    // Wipes what the previous case stored. The key is then set before Launch, so the guide finds
    // it when it starts.
    store.DeleteAll();
    if (k.stored) store.SetInt(GuideKeys::kGuideDone, 1);
    Launch();
    EXPECT_EQ(guide->Active, k.guides);
    EXPECT_EQ(Shown(), k.guides ? Text(Guide::kHold) : "");
  }
}

}  // namespace
}  // namespace game
