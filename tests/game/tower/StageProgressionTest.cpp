#include <gtest/gtest.h>

#include "TowerFixture.h"
#include "game/tower/StageProgression.h"

namespace game {
namespace {

using testing::TowerFixture;

TEST(StageProgression, AFullBarRaisesTheSignalEmptiesTheBarAndAdvancesTheStage) {
  TowerFixture t;
  t.Start();
  EXPECT_EQ(StageProgression::SPInstance, t.sp);
  t.slider->maxValue = 10;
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

}  // namespace
}  // namespace game
