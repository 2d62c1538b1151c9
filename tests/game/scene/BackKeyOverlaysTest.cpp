// The back key over whatever lies on top of the menu, on the whole scene: a
// press answers the overlay on top (and only it), never the quit question
// underneath. Every overlay that can come up over the menu is listed here,
// the ones a button opens and the ones that come up by themselves, so a new
// one joins this table and its back press is decided.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/FullScene.h"

namespace game {
namespace {

class BackKeyOverlaysTest : public FullSceneTest {
 protected:
  BackKeyOverlaysTest() : FullSceneTest({.loadDelay = 1, .fill = 0}) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildWorld(5)); }

  // Live or not: the overlays wait switched off.
  engine::GameObject* Named(const std::string& name) {
    for (const auto& o : world.Objects())
      if (o->Name() == name) return o.get();
    return nullptr;
  }
  bool Shown(const std::string& name) {
    engine::GameObject* o = Named(name);
    return o && o->IsLive();
  }
  void Back() {
    world.GetInput().QueueBack();
    Tick();
  }
};

struct Overlay {
  const char* panel;
  const char* opener;  // the button that opens it; none: it comes up by itself
};

TEST_F(BackKeyOverlaysTest, ABackPressClosesTheOverlayOnTopOfTheMenuAndAsksNothing) {
  const Overlay overlays[] = {
      {"HelpPanel", "HelpButton"},
      {"CreditsPanel", "CreditsButton"},
      {"LeaderboardPanel", "LeaderboardButton"},
      {"AchievementsPanel", "AchievementsButton"},
      {"RatePanel", nullptr},  // the fifth launch
  };
  for (const Overlay& o : overlays) {
    SCOPED_TRACE(o.panel);
    if (o.opener) {
      ASSERT_NO_FATAL_FAILURE(Tap(o.opener));
    } else {
      ASSERT_NE(Named(o.panel), nullptr);
      Named(o.panel)->SetActive(true);
      Tick();
    }
    ASSERT_TRUE(Shown(o.panel));
    Back();
    EXPECT_FALSE(Shown(o.panel));
    EXPECT_FALSE(Shown("QuitPanel")) << "the press went past the overlay to the quit question";
    EXPECT_TRUE(Shown("MenuPanel"));
    // With nothing on top, the next press asks; the one after puts it away.
    Back();
    EXPECT_TRUE(Shown("QuitPanel"));
    Back();
    EXPECT_FALSE(Shown("QuitPanel"));
  }
}

// Putting the rating prompt away with the back key is "not now": it asks
// again after five more launches, as "Later" does, and is not answered for good.
TEST_F(BackKeyOverlaysTest, BackOverTheRatingPromptIsLater) {
  store.SetInt("RateLaunches", 5);
  Named("RatePanel")->SetActive(true);
  Tick();
  Back();
  EXPECT_EQ(store.GetInt("RateLaunches"), 0);
  EXPECT_EQ(store.GetInt("Rated"), 0);
}

}  // namespace
}  // namespace game
