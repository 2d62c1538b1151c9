/*
 * Follows pooled pick-ups from the first contact with a plane's collection radius to the moment
 * they switch themselves off. A contact starts a repeating step towards the plane that was
 * touched; Disable then plays the kind's sound and returns the object to its pool. The tests take
 * objects through HandOut and mostly call the trigger or the collect methods directly, so a flight
 * begins at a known moment. Both planes are covered, including a change of plane while a pick-up
 * is out.
 */
#include <gtest/gtest.h>

#include "PowerUpFixture.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/LightningCollection.h"
#include "game/hits/MagnetCollection.h"
#include "game/hits/PickupFlight.h"
#include "game/hits/ShieldCollection.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class PickupFlightTest : public PowerUpFixture {
 protected:
  // A pooled pick-up of the pool `tag`, `above` over the plane (outside its
  // collection radius), and its flight component.
  template <class Pickup>
  Pickup& HandOut(const char* tag, const GameObject& plane, float above = 12) {
    GameObject* o =
        ObjectPooler::Instance->SpawnFromPool(tag, plane.Position() + Vec3(0, above, 0), {});
    EXPECT_NE(o, nullptr);
    Pickup* p = o->GetComponent<Pickup>();
    // A magnet carries its component on a child holder and not on the pooled object itself, so the
    // children are searched when the object has none.
    if (!p)
      for (GameObject* c : o->Children())
        if ((p = c->GetComponent<Pickup>())) break;
    EXPECT_NE(p, nullptr);
    return *p;
  }
  engine::Collider& Radius(const GameObject& plane) {
    for (GameObject* c : plane.Children())
      if (c->CompareTag("PlaneRadius")) return *c->GetComponent<engine::SphereCollider>();
    // This records a failure but does not stop the test, so a collider still has to be returned.
    ADD_FAILURE() << "no collection radius on " << plane.Name();
    return *plane.GetComponent<engine::Collider>();
  }
  static float Distance(const GameObject& a, const GameObject& b) {
    return glm::length(a.Position() - b.Position());
  }
  bool Played(const std::string& source, const std::string& clip) {
    for (const auto& e : audio.played)
      if (e.source == source && e.clip == clip) return true;
    return false;
  }
};

TEST_F(PickupFlightTest, APickupReachedByTheRadiusFliesToThePlaneAtTenTimesTheFrameTime) {
  BuildGame();
  StartRun();
  auto& crystal = HandOut<CrystalCollection>("Crystals", *player);
  const float before = Distance(crystal.Object(), *player);
  crystal.OnTriggerEnter(Radius(*player));
  EXPECT_EQ(world.RepeatCountOf(crystal), 1u);
  // The first step comes at once.
  EXPECT_NEAR(Distance(crystal.Object(), *player), before - 10 * world.time.deltaTime, 0.05f);
  EXPECT_EQ(crystal.anim->CurrentState(), "CrystalsScale");
  crystal.OnTriggerEnter(Radius(*player));  // it left and came back
  EXPECT_EQ(world.RepeatCountOf(crystal), 2u);
  // Taken after both contacts, so the later check shows that the flight's steps do not restart the
  // animation from its beginning.
  const int plays = crystal.anim->PlayCount();
  Tick(3);
  EXPECT_LT(Distance(crystal.Object(), *player), before - 1.0f);
  EXPECT_EQ(crystal.anim->PlayCount(), plays);  // the scale state carries on
}

TEST_F(PickupFlightTest, AFlightLandsOnThePlaneRatherThanPassingIt) {
  BuildGame();
  StartRun();
  // A full step is 10 times the frame time, so any frame longer than 0.005 s would carry the
  // pick-up past a gap of 0.05. The step has to be cut to the distance left.
  auto& shield = HandOut<ShieldCollection>("Shields", *player, 0.05f);
  shield.Collect();
  EXPECT_LT(Distance(shield.Object(), *player), 1e-4f);
}

TEST_F(PickupFlightTest, ThePickupEndsItsFlightAtTheEndOfItsScaleAnimation) {
  BuildGame();
  StartRun();
  auto& crystal = HandOut<CrystalCollection>("Crystals", *player, 40);
  crystal.OnTriggerEnter(Radius(*player));
  // Half a second for the scale animation and two frames of leeway. After that the pick-up is off
  // and its repeating step must be gone too.
  RunFor(0.5 + 2 * kFrame);
  EXPECT_FALSE(crystal.Object().ActiveSelf());
  EXPECT_EQ(world.RepeatCountOf(crystal), 0u);  // cancelled with the pick-up
  EXPECT_TRUE(Played("CrystalSource", "Crystal"));
}

TEST_F(PickupFlightTest, APickupReachedByTheSecondPlanesRadiusFliesToItEvenWithThePaperPlaneSet) {
  // Choice 5 flies the second plane, which the check on `wright` confirms before anything relies
  // on it.
  BuildGame(5);
  StartRun();
  ASSERT_TRUE(wright->IsLive());
  auto& crystal = HandOut<CrystalCollection>("Crystals", *wright);
  crystal.Plane = player;                    // a reference to the paper plane, as set earlier
  player->SetLocalPosition(Vec3(0, 40, 0));  // well away, so the two targets differ
  const float toWright = Distance(crystal.Object(), *wright);
  const float toPaper = Distance(crystal.Object(), *player);
  crystal.OnTriggerEnter(Radius(*wright));
  Tick(3);
  EXPECT_LT(Distance(crystal.Object(), *wright), toWright - 0.5f);
  // Coming closer to the second plane is not proof enough by itself; the distance to the paper
  // plane must also grow.
  EXPECT_GT(Distance(crystal.Object(), *player), toPaper);
}

TEST_F(PickupFlightTest, ACrystalFindsItsPlaneByTagAndTheOthersStayWithoutOne) {
  BuildGame(5);
  StartRun();
  auto& crystal = HandOut<CrystalCollection>("Crystals", *wright);
  // With the reference cleared, CollectWright has to find the plane by itself. The magnet below is
  // cleared in the same way but makes no such search, so its reference stays null and it does not
  // move.
  crystal.Wright = nullptr;
  const Vec3 crystalAt = crystal.Object().Position();
  crystal.CollectWright();
  EXPECT_EQ(crystal.Wright, wright);
  EXPECT_NE(crystal.Object().Position(), crystalAt);

  auto& magnet = HandOut<MagnetCollection>("Magnets", *wright);
  magnet.Wright = nullptr;
  const Vec3 magnetAt = magnet.Object().Position();
  magnet.CollectWright();
  EXPECT_EQ(magnet.Wright, nullptr);
  EXPECT_EQ(magnet.Object().Position(), magnetAt);
}

TEST_F(PickupFlightTest, PickupsOnTheTowerFollowTheShopsSwitchToTheSecondPlane) {
  BuildGame();
  StartRun();
  auto& lightning = HandOut<LightningCollection>("Lightning", *player);
  EXPECT_EQ(lightning.Plane, player);
  EXPECT_EQ(lightning.Wright, nullptr);  // not live: not the plane in use
  player->SetActive(false);
  wright->SetActive(true);
  gm->Switch = true;
  // The pick-up is already out when the planes change, so it is given a frame to see the flag and
  // take up the plane now in use.
  Tick();
  EXPECT_TRUE(lightning.Switched);
  EXPECT_EQ(lightning.Wright, wright);
  wright->SetActive(false);
  player->SetActive(true);
  gm->Switch = false;
  Tick();
  EXPECT_FALSE(lightning.Switched);
  EXPECT_EQ(lightning.Plane, player);
}

TEST_F(PickupFlightTest, DisableSoundsAndSwitchesOffWhatEachKindNames) {
  BuildGame();
  StartRun();
  struct Case {
    const char* pool;
    const char* source;
    const char* clip;
    bool holderGoes;  // the magnet's holder, not the pick-up itself
  };
  const Case cases[] = {{"Crystals", "CrystalSource", "Crystal", false},
                        {"Magnets", "SFXSource", "MagnetCollection", true},
                        {"Shields", "SFXSource", "ShieldUp", false},
                        {"Lightning", "SFXSource", "Lightning", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    // Played searches the whole record, so sounds from an earlier kind, or from the start of the
    // run, must not be left in it.
    audio.played.clear();
    GameObject* o =
        ObjectPooler::Instance->SpawnFromPool(c.pool, player->Position() + Vec3(0, 12, 0), {});
    ASSERT_NE(o, nullptr);
    GameObject& carrier = c.holderGoes ? *o->Children()[0] : *o;
    auto* pickup = carrier.GetComponent<PickupFlight>();
    // When the lookup by the shared base type finds nothing, the four concrete kinds are tried in
    // turn. Each converts to the base pointer, so Disable can be called the same way for all.
    if (!pickup) {
      if (auto* p = carrier.GetComponent<CrystalCollection>()) pickup = p;
      if (auto* p = carrier.GetComponent<MagnetCollection>()) pickup = p;
      if (auto* p = carrier.GetComponent<ShieldCollection>()) pickup = p;
      if (auto* p = carrier.GetComponent<LightningCollection>()) pickup = p;
    }
    ASSERT_NE(pickup, nullptr);
    pickup->Disable();
    EXPECT_TRUE(Played(c.source, c.clip));
    EXPECT_FALSE(o->ActiveSelf());
    // The magnet switches off the object above it, so its own active flag stays on even though it
    // is no longer live.
    if (c.holderGoes) EXPECT_TRUE(carrier.ActiveSelf());
  }
}

TEST_F(PickupFlightTest, ACrystalsBurstComesFromItsPoolWhereTheCrystalVanishes) {
  BuildGame();
  StartRun();
  auto& crystal = HandOut<CrystalCollection>("Crystals", *player, 20);
  const Vec3 at = crystal.Object().Position();
  // Counted before Disable, so that a burst created on the spot instead of taken from the pool
  // would show as one object more.
  const size_t objects = world.Objects().size();
  crystal.Disable();
  GameObject* burst = world.Find("CrystalBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_LT(glm::length(burst->Position() - at), 1e-4f);
  EXPECT_EQ(world.Objects().size(), objects);  // nothing new was made
  RunFor(0.7);
  EXPECT_FALSE(burst->ActiveSelf());  // back in its pool
}

TEST_F(PickupFlightTest, ACrystalOnThePlanesPathIsDrawnInAndCounted) {
  BuildGame();
  StartRun();
  const int before = gm->TotalCrystalsCollected;
  auto& crystal = HandOut<CrystalCollection>("Crystals", *player, 3);
  // No contact is handed over here: the plane's own radius has to meet the crystal as the frames
  // run. The limit of 30 frames keeps a crystal that is never reached from looping for ever, and
  // the count below then fails.
  for (int f = 0; f < 30 && crystal.Object().ActiveSelf(); ++f) Tick();
  EXPECT_EQ(gm->TotalCrystalsCollected, before + 1);
}

}  // namespace
}  // namespace game
