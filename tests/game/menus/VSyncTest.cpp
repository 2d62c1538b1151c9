/*
 * Checks the two frame settings the scene leaves behind, then spoils them and has them set again.
 */
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "game/menus/VSync.h"

namespace game {
namespace {

using VSyncTest = MenusFixture;

TEST_F(VSyncTest, AtCreationAndOnRequestSyncIsOffAndTheTargetIs60) {
  EXPECT_EQ(app.vSync, 0);
  EXPECT_EQ(app.targetFrameRate, 60);
  // Neither field holds its expected value now, so the call must write both.
  app.vSync = app.targetFrameRate = -1;
  world->FindComponent<VSync>()->SetVsync0_60FPS();
  EXPECT_EQ(app.vSync, 0);
  EXPECT_EQ(app.targetFrameRate, 60);
}

}  // namespace
}  // namespace game
