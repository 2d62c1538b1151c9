/*
 * Checks a magnet's whole life on a plane's collection sphere: the pick-up widens it to 6, a hum
 * follows after 0.6 s, and at 5.6 s the radius goes back with a closing sound. Other tests cut
 * this short by a second pick-up, a switch-off, a retry or the end of the world. Play() empties
 * the sound record first, so counts of clips start from nothing.
 */
#include "game/hits/Magnet.h"

#include <gtest/gtest.h>

#include "ShieldFixture.h"

namespace game {
namespace {

using engine::Color;

// The short helpers work on the paper plane's magnet; tests of the other plane go to
// shields.wrightMagnet.
class MagnetTest : public ShieldFixture {
 protected:
  Magnet& M() { return *shields.paperMagnet; }
  float Radius() { return M().Collider->radius; }
  // Makes a new tagged object at each call and hands over its collider directly, so the object's
  // distance from the plane does not matter.
  void PickUp() { M().OnTriggerEnter(*Obstacle(Color(0), "Magnet").GetComponent<engine::Collider>()); }
};

TEST_F(MagnetTest, EachPlanesCollectionRadiusCarriesAMagnetOnItsSphere) {
  BuildHits();
  ASSERT_NE(shields.paperMagnet, nullptr);
  ASSERT_NE(shields.wrightMagnet, nullptr);
  EXPECT_EQ(&shields.paperMagnet->Object(), pm->CollectionRadius);
  EXPECT_EQ(&shields.wrightMagnet->Object(), wm->CollectionRadius);
  EXPECT_EQ(shields.paperMagnet->MagnetSource, pm->MagnetSource);
  StartRun();
  EXPECT_EQ(Magnet::instance, &M());  // the flown plane's radius went live last
  EXPECT_EQ(M().Collider, pm->CollectionRadius->GetComponent<engine::SphereCollider>());
  EXPECT_FLOAT_EQ(Radius(), Magnet::kNormalRadius);
}

TEST_F(MagnetTest, AMagnetWidensTheSphereHumsAndEndsAfterFivePointSixSeconds) {
  Play();
  const double t0 = Now();
  PickUp();
  EXPECT_FLOAT_EQ(Radius(), 6);
  EXPECT_TRUE(M().MagnetRadius->IsLive());
  const auto hums = PlaysUntil(t0, 5.0, "MagnetHum");
  ASSERT_EQ(hums.size(), 1u);
  ExpectAtFrame(hums[0], 0.6, "hum");
  // Frames have already run to 5 s here, but the time is still measured from the pick-up.
  const double back = When(t0, [&] { return Radius() == Magnet::kNormalRadius; });
  ExpectAtFrame(back, 5.6, "radius back");
  EXPECT_FALSE(M().MagnetRadius->ActiveSelf());
  EXPECT_EQ(Played("MagnetDisengage"), 1);
}

// The first magnet would end 2.6 s after the second pick-up, inside the 5.55 s watched. A radius
// still at 6 and no closing sound show that its routine was replaced, not left running beside the
// new one.
TEST_F(MagnetTest, ASecondMagnetThreeSecondsInEndsFivePointSixSecondsAfterIt) {
  Play();
  const double t0 = Now();
  PickUp();
  RunUntil(t0, 3.0);
  const double t1 = Now();
  PickUp();
  const auto hums = PlaysUntil(t1, 5.55, "MagnetHum");
  ASSERT_EQ(hums.size(), 1u);
  ExpectAtFrame(hums[0], 0.6, "hum again");
  EXPECT_FLOAT_EQ(Radius(), 6);
  EXPECT_EQ(Played("MagnetDisengage"), 0);
  const double back = When(t1, [&] { return Radius() == Magnet::kNormalRadius; });
  ExpectAtFrame(back, 5.6, "radius back");
  EXPECT_EQ(Played("MagnetDisengage"), 1);
}

// The switch-off ends the routine that would have narrowed the sphere, so even 6 s later the
// radius is 6 and StopMagnet has to restore it.
TEST_F(MagnetTest, SwitchingTheRadiusOffTwoSecondsInLeavesItWideUntilStopMagnet) {
  Play();
  PickUp();
  RunUntil(Now(), 2.0);
  // The count keeps growing through a run, so it is compared with its value just before the
  // switch-off.
  const int stops = audio.stops;
  pm->CollectionRadius->SetActive(false);
  EXPECT_GT(audio.stops, stops);  // the hum is stopped
  EXPECT_FALSE(M().MagnetRadius->ActiveSelf());
  pm->CollectionRadius->SetActive(true);
  RunUntil(Now(), 6.0);
  EXPECT_FLOAT_EQ(Radius(), 6);
  M().StopMagnet();
  EXPECT_FLOAT_EQ(Radius(), Magnet::kNormalRadius);
}

TEST_F(MagnetTest, HomeAndRetryEndTheMagnetOfEitherPlaneThroughTheFlightsCall) {
  for (bool wright : {false, true}) {
    SCOPED_TRACE(wright ? "Wright" : "Paper");
    Play(wright ? flight::kWrightChoice : 0);
    // Connects the flight's stop call to the magnets by hand; TearDown resets the seams.
    Seams::stopMagnet = &Magnet::StopAll;
    Magnet& m = wright ? *shields.wrightMagnet : M();
    m.OnTriggerEnter(*Obstacle(Color(0), "Magnet").GetComponent<engine::Collider>());
    // Half a second, well inside the magnet's 5.6 s, so the retry meets one still running.
    Tick(30);
    if (wright) {
      KillWright();
      wm->Retry();
    } else {
      KillPaperPlane();
      pm->Retry();
    }
    EXPECT_FLOAT_EQ(m.Collider->radius, Magnet::kNormalRadius);
    EXPECT_FALSE(m.MagnetRadius->ActiveSelf());
    // A magnet that is stopped ends in silence; the closing sound belongs to one that runs out.
    EXPECT_EQ(Played("MagnetDisengage"), 0);
    Rebuild();
  }
}

// With no magnet taken, StopMagnet must not write the radius at all, so the 3 set by hand has to
// survive.
TEST_F(MagnetTest, StopMagnetBeforeAnyMagnetChangesNothing) {
  Play();
  M().Collider->radius = 3;
  M().StopMagnet();
  EXPECT_FLOAT_EQ(Radius(), 3);
}

TEST_F(MagnetTest, AWorldTakenApartMidMagnetAndMidShieldLeavesNoMagnetBehind) {
  // Children go before their parents: the disable steps must not reach the
  // field, the hum or the bubble once they are gone.
  for (bool wright : {false, true}) {
    SCOPED_TRACE(wright ? "Wright" : "Paper");
    Play(wright ? flight::kWrightChoice : 0);
    (wright ? *shields.wrightMagnet : M()).TakeMagnet();
    if (wright) shields.wrightShield->TakeShield(); else shields.paperShield->TakeShield();
    Tick(60);
    Rebuild();
    // The static pointer outlives the world, so the old magnet must have cleared it on its way
    // out.
    EXPECT_EQ(Magnet::instance, nullptr);
    Magnet::StopAll();  // reaches no magnet of the old world
  }
}

}  // namespace
}  // namespace game
