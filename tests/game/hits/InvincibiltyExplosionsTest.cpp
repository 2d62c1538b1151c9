/*
 * Hands objects straight to the trigger of a plane's halo and checks which ones it switches off
 * and whether the explosion is heard. Play gives a started run and BuildHits only the built scene,
 * which is how the run and menu cases differ.
 */
#include "game/hits/InvincibiltyExplosions.h"

#include <gtest/gtest.h>

#include "ShieldFixture.h"

namespace game {
namespace {

using engine::GameObject;

using InvincibiltyExplosionsTest = ShieldFixture;

TEST_F(InvincibiltyExplosionsTest, TheHaloRemovesObstaclesSilentlyInTheMenuAndWithABangInARun) {
  for (bool run : {false, true}) {
    SCOPED_TRACE(run ? "run" : "menu");
    if (run) {
      Play();
    } else {
      BuildHits();
    }
    auto* halo = pm->InvincibiltyHalo->GetComponent<InvincibiltyExplosions>();
    ASSERT_NE(halo, nullptr);
    GameObject& obstacle = Obstacle(OtherColour());
    halo->OnTriggerEnter(*obstacle.GetComponent<engine::Collider>());
    EXPECT_FALSE(obstacle.ActiveSelf());
    EXPECT_EQ(Played("MineExplosion"), run ? 1 : 0);
    EXPECT_EQ(gm->Score, 0);
    EXPECT_FALSE(gm->Dead);
    Rebuild();
  }
}

TEST_F(InvincibiltyExplosionsTest, TheHaloLeavesEverythingButObstacles) {
  Play();
  auto* halo = wm->InvincibiltyHalo->GetComponent<InvincibiltyExplosions>();
  ASSERT_NE(halo, nullptr);
  // These objects are built just as an obstacle is and differ only in their tag, so the tag alone
  // spares them.
  for (const char* tag : {"MineExplosion", "Crystal", "Shield", "Mine"}) {
    GameObject& o = Obstacle(OtherColour(), tag);
    halo->OnTriggerEnter(*o.GetComponent<engine::Collider>());
    EXPECT_TRUE(o.ActiveSelf()) << tag;
  }
  EXPECT_EQ(Played("MineExplosion"), 0);
}

}  // namespace
}  // namespace game
