/*
 * Checks the power-up part of the built scene: the boost parts on both planes, the speed limiter,
 * the pooled pickups, and what a boost does to the plane's colour, a pole donut and the status
 * line. BuildGame comes first in each test, because the planes, the pooler and the manager are
 * read only after it; StartRun follows where a run must be under way. One test ticks the world
 * until the plane touches a donut and the manager's Boost flag rises, while another calls the
 * trigger handler directly and needs no flight.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../hits/PowerUpFixture.h"
#include "game/hits/BoostRadiusRelay.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/MagnetCollection.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/hits/SpeedLimiter.h"
#include "game/scene/PowerUpScene.h"
#include "game/scene/RunStatus.h"

namespace game {
namespace {

class PowerUpSceneTest : public PowerUpFixture {};

TEST_F(PowerUpSceneTest, BothPlanesCarryABoostWithItsSphereAndACrystalCounter) {
  BuildGame();
  for (engine::GameObject* plane : {player, wright}) {
    SCOPED_TRACE(plane->Name());
    PlaneBoost* boost = plane->GetComponent<BoostAndShield>();
    // The two planes hold different boost components, so the second lookup covers the one without
    // BoostAndShield. Both convert to PlaneBoost, which lets one set of checks serve both planes.
    if (!boost) boost = plane->GetComponent<WrightBoostAndShield>();
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(boost->BoostRadius, nullptr);
    EXPECT_TRUE(boost->BoostRadius->Object().CompareTag("BoostRadius"));
    EXPECT_TRUE(boost->BoostRadius->isTrigger);
    EXPECT_FALSE(boost->BoostRadius->Enabled());  // off until a rush
    // The relay sits on the sphere's own object and must point back to the boost of the same
    // plane; a relay wired to the other plane fails here.
    EXPECT_EQ(boost->BoostRadius->Object().GetComponent<BoostRadiusRelay>()->Boost, boost);
    EXPECT_EQ(boost->PlaneRigid, plane->GetComponent<engine::Rigidbody>());
    ASSERT_NE(boost->Burst, nullptr);
    EXPECT_FALSE(boost->Burst->playOnEnable);
    auto* counter = plane->GetComponent<PlaneCrystalCollection>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->CrystalsText, refs.crystalsText);
  }
}

TEST_F(PowerUpSceneTest, TheSpeedLimiterRidesWithTheRigAboveThePlay) {
  BuildGame();
  engine::GameObject* zone = world.Find("SpeedLimiter");
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->CompareTag("SpeedLimiter"));
  EXPECT_NE(zone->GetComponent<SpeedLimiter>(), nullptr);
  EXPECT_EQ(zone->Parent(), player->Parent());
  // Only the lower edge of this box is used: the zone's position less half the limiter's height.
  // The upper edge is the zone's position itself, not its top.
  const engine::Bounds b{
      zone->Position() - engine::Vec3(0, power_up_layout::kLimiterHeight * 0.5f, 0),
      zone->Position()};
  // Its floor is above the plane's start and below the top of the view.
  EXPECT_GT(b.min.y, player->Position().y);
  EXPECT_LT(b.min.y, 31.5f);
}

TEST_F(PowerUpSceneTest, ThePickupsFlyAndTheMagnetVanishesWithItsHolder) {
  BuildGame();
  ObjectPooler* pooler = ObjectPooler::Instance;
  engine::GameObject* crystal = pooler->SpawnFromPool("Crystals", engine::Vec3(0, 300, 0), {});
  ASSERT_NE(crystal, nullptr);
  EXPECT_TRUE(crystal->CompareTag("Crystal"));
  auto* flight = crystal->GetComponent<CrystalCollection>();
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->anim, crystal->GetComponent<engine::Animator>());
  EXPECT_TRUE(flight->CollectionParticleSystem);

  engine::GameObject* holder = pooler->SpawnFromPool("Magnets", engine::Vec3(0, 300, 0), {});
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->CompareTag("Magnet"));  // a refill drops it like any pick-up
  // The exact count guards the index below and shows that the magnet is the holder's only child.
  ASSERT_EQ(holder->Children().size(), 1u);
  engine::GameObject& magnet = *holder->Children()[0];
  EXPECT_TRUE(magnet.CompareTag("Magnet"));
  EXPECT_NE(magnet.GetComponent<MagnetCollection>(), nullptr);
  EXPECT_NE(magnet.GetComponent<engine::SphereCollider>(), nullptr);
}

TEST_F(PowerUpSceneTest, APlaneFlyingThroughAPoleDonutTakesItsBoostAndItsColour) {
  BuildGame();
  StartRun();
  // Held at its height (kinematic bodies still touch), the plane orbits from
  // the -z side towards +x: put a donut on the tower a little way ahead.
  auto* body = player->GetComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  // At 160 degrees and radius 4.5 the donut lies at about x 1.54, z -4.23, which is 20 degrees on
  // from the plane's start.
  const float ahead = 160;  // degrees round the tower; the plane starts at 180
  const float a = glm::radians(ahead);
  const float h = player->Position().y;
  engine::GameObject* donut = ObjectPooler::Instance->SpawnFromPool(
      "StaticPoleDonut", engine::Vec3(4.5f * std::sin(a), h, 4.5f * std::cos(a)),
      engine::EulerDeg(-90, ahead, 180));
  ASSERT_NE(donut, nullptr);
  const engine::Color colour =
      donut->GetComponent<engine::Renderer>()->EffectiveMaterial()->GetColor("_BaseColor");
  // The loop keeps the last palette index whose colour differs from the donut's, or -1 if there is
  // none. Without a different starting colour, the colour checks after the hit would pass even if
  // the boost changed nothing.
  gm->ColorIndex = -1;
  for (size_t i = 0; i < gm->Colors.size(); ++i)
    if (!engine::ColorsEqual(PaletteColour(i), colour)) gm->ColorIndex = int(i);
  ASSERT_GE(gm->ColorIndex, 0);  // the plane wears another colour
  // The loop stops at the first frame with a boost and gives up after 60, so a missed donut fails
  // the assertion instead of looping forever.
  for (int f = 0; f < 60 && !gm->Boost; ++f) Tick();
  ASSERT_TRUE(gm->Boost);
  EXPECT_TRUE(engine::ColorsEqual(PaletteColour(size_t(gm->ColorIndex)), colour));
  EXPECT_TRUE(engine::ColorsEqual(PlaneColour(*player), colour));
  Tick(20);
  EXPECT_FALSE(donut->ActiveSelf());  // flown through while boosting: smashed
}

TEST_F(PowerUpSceneTest, TheStatusLineNamesABoostAndAFever) {
  BuildGame();
  StartRun();
  // Each call builds a new status line, so each expectation sees the flags as they stand at that
  // moment.
  auto modes = [&] { return RunStatus(world, 1)["status"]["modes"]; };
  EXPECT_EQ(modes(), engine::Json::array());
  paper->OnTriggerEnter(Volume("Boost", "Boost", &world.CreateObject("Donut")));
  EXPECT_EQ(modes(), engine::Json::array({"Boost"}));
  // The test never lowers Boost itself, yet the list must then hold Fever alone and not both
  // names.
  gm->Fever = true;
  BoostAndShield::FeverMode();
  EXPECT_EQ(modes(), engine::Json::array({"Fever"}));
}

}  // namespace
}  // namespace game
