#include "game/hits/Shield.h"

#include <gtest/gtest.h>

#include "ShieldFixture.h"
#include "game/hits/WrightShield.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

// The parameter picks the plane: true for the second plane, false for the paper one. Flown,
// FlownPlane and PlayFlown must all follow it, or a test would fly one plane and inspect the
// other.
class ShieldTest : public ShieldFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The shield of the plane the case flies: the paper plane or the second plane.
  ShieldBearer& Flown() {
    if (GetParam()) return *shields.wrightShield;
    return *shields.paperShield;
  }
  GameObject& FlownPlane() { return GetParam() ? *scene.wright : *scene.player; }
  void PlayFlown() { Play(GetParam() ? flight::kWrightChoice : 0); }
  // Makes a new pick-up object for each call and hands it straight to the shield, so no flying
  // into it is needed.
  void PickUp() { Flown().OnTriggerEnter(*Obstacle(Color(0), "Shield").GetComponent<engine::Collider>()); }
};

TEST_P(ShieldTest, APickUpRaisesTheShieldForNineSecondsWithWarningsAtSixSevenAndEight) {
  PlayFlown();
  const double t0 = Now();
  PickUp();
  EXPECT_TRUE(gm->Shield);
  ASSERT_NE(Flown().ShieldRadius, nullptr);
  EXPECT_TRUE(Flown().ShieldRadius->IsLive());
  // The window closes at 8.2 seconds, after the last warning at 8 and before the end at 9, so the
  // flag can still be checked as raised below.
  const auto warnings = PlaysUntil(t0, 8.2, "ShieldAlert");
  ASSERT_EQ(warnings.size(), 3u);
  for (int i = 0; i < 3; ++i) ExpectAtFrame(warnings[size_t(i)], 6.0 + i, "warning");
  EXPECT_EQ(Flown().ShieldAnimator->CurrentState(), "ShieldAlert");
  EXPECT_TRUE(gm->Shield);
  // Ticks on from 8.2 seconds but still reports the time since the pick-up, so the result is
  // compared with 9 and not with 0.8.
  const double down = When(t0, [&] { return !gm->Shield; });
  ExpectAtFrame(down, 9.0, "shield down");
  EXPECT_FALSE(Flown().ShieldRadius->ActiveSelf());
  EXPECT_EQ(Played("ShieldDisengage"), 1);
}

TEST_P(ShieldTest, ASecondShieldAtFiveSecondsHoldsUntilNineSecondsAfterIt) {
  PlayFlown();
  const double t0 = Now();
  PickUp();
  RunUntil(t0, 5.0);
  const double t1 = Now();
  PickUp();
  // The first shield's warnings (1 s after the second pick-up) never come.
  const auto warnings = PlaysUntil(t1, 8.5, "ShieldAlert");
  // Counted from the second pick-up, the first shield would have warned at 1, 2 and 3 seconds and
  // ended at 4. Exactly three warnings at 6, 7 and 8 show that its routine was replaced, not left
  // running beside the new one.
  ASSERT_EQ(warnings.size(), 3u);
  for (int i = 0; i < 3; ++i) ExpectAtFrame(warnings[size_t(i)], 6.0 + i, "warning");
  EXPECT_TRUE(gm->Shield);
  const double down = When(t1, [&] { return !gm->Shield; });
  ExpectAtFrame(down, 9.0, "shield down");
  EXPECT_EQ(Played("ShieldDisengage"), 1);
}

TEST_P(ShieldTest, StopShieldEndsItAtOnceAndDoesNothingBeforeAnyShield) {
  PlayFlown();
  gm->Shield = true;  // raised by someone else: no shield of ours to stop
  Flown().StopShield();
  EXPECT_TRUE(gm->Shield);
  PickUp();
  // Lets the shield run for a while, still far from its first warning, so that the stop falls in
  // the middle of the routine.
  Tick(30);
  Flown().StopShield();
  EXPECT_FALSE(gm->Shield);
  EXPECT_FALSE(Flown().ShieldRadius->ActiveSelf());
  // The routine is gone: no warning or disengage sound later.
  EXPECT_TRUE(PlaysUntil(Now(), 10, "ShieldAlert").empty());
  EXPECT_EQ(Played("ShieldDisengage"), 0);
  EXPECT_FALSE(gm->Shield);
}

// The flag once waited for the stop ramp, which a quick retry or a continue
// cuts short: the plane flew on shielded with no bubble.
TEST_P(ShieldTest, APlaneSwitchedOffTakesTheBubbleAndTheFlag) {
  PlayFlown();
  PickUp();
  Tick(30);
  FlownPlane().SetActive(false);  // as a death leaves it
  EXPECT_FALSE(Flown().ShieldRadius->ActiveSelf());
  EXPECT_FALSE(gm->Shield);
}

// A plane switched off with no shield of its own leaves the flag alone.
TEST_P(ShieldTest, APlaneWithoutAShieldSwitchedOffLeavesTheFlag) {
  PlayFlown();
  PickUp();
  RunUntil(Now(), 10);  // this shield has run out
  gm->Shield = true;    // another's, as far as this one knows
  FlownPlane().SetActive(false);
  EXPECT_TRUE(gm->Shield);
}

TEST_P(ShieldTest, OtherTagsStartNothing) {
  PlayFlown();
  for (const char* tag : {"Magnet", "Obstacle", "Crystal", "PlaneRadius"})
    Flown().OnTriggerEnter(*Obstacle(Color(0), tag).GetComponent<engine::Collider>());
  EXPECT_FALSE(gm->Shield);
  EXPECT_FALSE(Flown().Shierudo);
}

INSTANTIATE_TEST_SUITE_P(BothPlanes, ShieldTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wright" : "Paper"; });

// Uses the plain fixture because it compares both planes in one scene, so there is no flown plane
// to choose.
TEST_F(ShieldFixture, EachPlaneCarriesItsShieldWithItsOwnColliderKind) {
  BuildHits();
  ASSERT_NE(shields.paperShield, nullptr);
  ASSERT_NE(shields.wrightShield, nullptr);
  EXPECT_EQ(shields.paperShield->Collider, scene.player->GetComponent<engine::MeshCollider>());
  EXPECT_EQ(shields.wrightShield->Collider, scene.wright->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(shields.paperShield->ShieldRadius->Parent(), scene.player);
  EXPECT_EQ(shields.paperShield->ShieldRadius->Tag(), "Shield");
  // Each plane needs its own bubble object, since hiding one must not hide the other.
  EXPECT_NE(shields.paperShield->ShieldRadius, shields.wrightShield->ShieldRadius);
  EXPECT_EQ(shields.paperShield->OPI, pooler);
}

}  // namespace
}  // namespace game
