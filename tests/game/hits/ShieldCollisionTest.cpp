/*
 * Checks how the shield's bubble answers a touch, and how that combines with the plane's own
 * collision control. The bubble and the plane have separate handlers for the same object, so the
 * tests call them one after the other and choose the order deliberately. The bubble removes an
 * obstacle but leaves a mine's blast in place, which is why a shielded plane survives the first
 * and dies of the second.
 */
#include "game/hits/ShieldCollision.h"

#include <gtest/gtest.h>

#include "ShieldFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

using ShieldCollisionTest = ShieldFixture;

TEST_F(ShieldCollisionTest, WhatTheBubbleDoesWithEachTouch) {
  struct Case {
    const char* tag;
    bool shield;
    bool removed;  // the touching object is switched off
    bool bumped;   // "ShieldCollision" and the hit sound
    int pulses;
  };
  const Case cases[] = {
      {"Obstacle", true, true, true, 1},
      {"MineExplosion", true, false, true, 0},  // the blast stays
      {"Obstacle", false, false, false, 0},
      {"MineExplosion", false, false, false, 0},
      {"Crystal", true, false, false, 0},
  };
  // Sounds, pulses and the animator's state would carry over from one case to the next, so each
  // case plays a new run and ends with Rebuild.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.shield ? " shielded" : " unshielded"));
    Play();
    // Sets the flag directly, with no pick-up and no timer, because the bubble's reaction depends
    // on this flag.
    gm->Shield = c.shield;
    ShieldCollision& bubble = *shields.paperShieldCollision;
    GameObject& other = Obstacle(OtherColour(), c.tag);
    bubble.OnTriggerEnter(*other.GetComponent<engine::Collider>());
    EXPECT_EQ(other.ActiveSelf(), !c.removed);
    EXPECT_EQ(bubble.ShieldAnimator->CurrentState() == "ShieldCollision", c.bumped);
    EXPECT_EQ(Played("ObstacleBreak"), c.bumped ? 1 : 0);
    EXPECT_EQ(int(haptics.pulses.size()), c.pulses);
    // The pulse's length is read just for cases that expect one, since the list is empty in the
    // others.
    if (c.pulses) {
      EXPECT_EQ(haptics.pulses[0], ShieldCollision::kHitPulseMs);
    }
    EXPECT_EQ(gm->Score, 0);  // the obstacle scores itself, not the bubble
    Rebuild();
  }
}

TEST_F(ShieldCollisionTest, ASmashWithVibrationOffGivesNoPulse) {
  Play();
  gm->Shield = true;
  // The setting silences the pulse alone; the obstacle must still be smashed.
  gm->Vibrate = false;
  GameObject& obstacle = Obstacle(OtherColour());
  shields.paperShieldCollision->OnTriggerEnter(*obstacle.GetComponent<engine::Collider>());
  EXPECT_FALSE(obstacle.ActiveSelf());
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(ShieldCollisionTest, AShieldDoesNotSaveThePlaneFromABlast) {
  for (bool wright : {false, true}) {
    SCOPED_TRACE(wright ? "Wright" : "Paper");
    Play(wright ? flight::kWrightChoice : 0);
    // The two planes have different shield classes, and both branches of the conditional need one
    // common type, hence the casts to the base.
    ShieldBearer& shield = wright ? static_cast<ShieldBearer&>(*shields.wrightShield)
                                  : static_cast<ShieldBearer&>(*shields.paperShield);
    shield.OnTriggerEnter(*Obstacle(Color(0), "Shield").GetComponent<engine::Collider>());
    ASSERT_TRUE(gm->Shield);
    GameObject& blast = Obstacle(Color(0), "MineExplosion");
    ShieldCollision& bubble = wright ? *shields.wrightShieldCollision : *shields.paperShieldCollision;
    // The bubble goes first to show that its reaction does not use up the blast: the object stays
    // active and still kills the plane afterwards.
    bubble.OnTriggerEnter(*blast.GetComponent<engine::Collider>());
    CollisionControl& control = wright ? static_cast<CollisionControl&>(*wrightControl)
                                       : static_cast<CollisionControl&>(*paper);
    Touch(control, blast);
    EXPECT_TRUE(blast.ActiveSelf());
    EXPECT_TRUE(gm->Dead);
    EXPECT_EQ(bubble.ShieldAnimator->CurrentState(), "ShieldCollision");
    Rebuild();
  }
}

TEST_F(ShieldCollisionTest, AShieldedPlaneLivesThroughAnObstacleOfAnotherColourAndTheBubbleSmashesIt) {
  Play();
  shields.paperShield->OnTriggerEnter(*Obstacle(Color(0), "Shield").GetComponent<engine::Collider>());
  GameObject& obstacle = Obstacle(OtherColour());
  // The plane is touched first, while the obstacle is still there. In the other order the survival
  // could be due to the obstacle already being gone and not to the shield.
  Touch(*paper, obstacle);
  shields.paperShieldCollision->OnTriggerEnter(*obstacle.GetComponent<engine::Collider>());
  EXPECT_FALSE(gm->Dead);
  EXPECT_FALSE(obstacle.ActiveSelf());
}

}  // namespace
}  // namespace game
