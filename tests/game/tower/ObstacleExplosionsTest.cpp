/*
 * Fires OnTriggerEnter by hand on a placed obstacle and checks the burst, the score, the colours
 * and whether the obstacle stays active. Each test calls Play() first, then Scoring() to place the
 * obstacle and run its first frame, and only then sends a trigger. The looped tests end each pass
 * with Rebuild(), because their expected scores are absolute and a carried-over point or active
 * burst would spoil the next pass.
 */
#include "game/tower/ObstacleExplosions.h"

#include <gtest/gtest.h>

#include "../hits/ShieldFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

class ObstacleExplosionsTest : public ShieldFixture {
 protected:
  // A placed obstacle that scores itself, past its first frame.
  GameObject& Scoring(Color colour) {
    GameObject& o = Obstacle(colour);
    // The renderer is handed over before Tick(), so the component already has it when its first
    // frame runs.
    o.AddComponent<ObstacleExplosions>().ObstacleRenderer = o.GetComponent<engine::Renderer>();
    Tick();
    return o;
  }
  GameObject& Volume(const char* tag, Vec3 at) {
    GameObject& v = Obstacle(Color(0), tag);
    v.SetPosition(at);
    return v;
  }
  GameObject* LiveBurst() {
    // Takes the first active burst in pool order. Null means that none went off, which the cases
    // without a burst rely on.
    for (engine::Renderer* r : pooler->ObstacleParticleRenderers)
      if (r->Object().ActiveSelf()) return &r->Object();
    return nullptr;
  }
};

TEST_F(ObstacleExplosionsTest, WhatEachVolumeDoesToAnObstacle) {
  enum class State { Run, Demo, Dead };
  struct Case {
    const char* tag;
    State state;
    bool burst;
    bool scores;
    bool removed;
  };
  // A demo run still bursts but does not score, and a dead run ignores the boost and shield
  // volumes. A mine removes the obstacle in either state and never scores. PlaneRadius is the tag
  // that must do nothing.
  const Case cases[] = {
      {"BoostRadius", State::Run, true, true, false},
      {"Shield", State::Run, true, true, false},
      {"BoostRadius", State::Demo, true, false, false},
      {"BoostRadius", State::Dead, false, false, false},
      {"Shield", State::Dead, false, false, false},
      {"MineObstacle", State::Run, true, false, true},
      {"MineObstacle", State::Dead, true, false, true},
      {"PlaneRadius", State::Run, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tag << " state " << int(c.state));
    Play();
    GameObject& obstacle = Scoring(OtherColour());
    obstacle.SetPosition(Vec3(30, 2, 30));
    gm->Demo = c.state == State::Demo;
    gm->Dead = c.state == State::Dead;
    // The volume sits about 1.1 units from the obstacle, far more than the 1e-4 tolerance below,
    // so the burst's position shows which of the two it was placed at.
    const Vec3 at(31, 2.5f, 30);
    GameObject& volume = Volume(c.tag, at);
    obstacle.GetComponent<ObstacleExplosions>()->OnTriggerEnter(*volume.GetComponent<engine::Collider>());
    GameObject* burst = LiveBurst();
    EXPECT_EQ(burst != nullptr, c.burst);
    // The expectation above does not stop the test, so a missing burst must not be dereferenced
    // here.
    if (burst && c.burst) {
      // At the sphere or bubble for a score, at the obstacle for a blast.
      const Vec3 want = c.removed ? Vec3(30, 2, 30) : at;
      EXPECT_LT(glm::distance(burst->Position(), want), 1e-4f);
      EXPECT_EQ(burst->GetComponent<engine::Renderer>()->EffectiveMaterial()->baseColor, OtherColour());
    }
    EXPECT_EQ(gm->Score, c.scores ? 1 : 0);
    EXPECT_EQ(gm->ScoreTierCounter, c.scores ? 1 : 0);  // the streak counted it
    EXPECT_EQ(obstacle.ActiveSelf(), !c.removed);
    Rebuild();
  }
}

TEST_F(ObstacleExplosionsTest, OnlyIdleBurstsTakeABrokenObstaclesColour) {
  Play();
  const Color playing(0.1f, 0.2f, 0.3f, 1);
  engine::Renderer* busy = pooler->ObstacleParticleRenderers[0];
  busy->GetMaterial().SetColor("_BaseColor", playing);
  busy->Object().SetActive(true);
  GameObject& obstacle = Scoring(OtherColour());
  obstacle.GetComponent<ObstacleExplosions>()->OnTriggerEnter(
      *Volume("BoostRadius", Vec3(0)).GetComponent<engine::Collider>());
  EXPECT_EQ(busy->EffectiveMaterial()->baseColor, playing);
  // Counting starts at 1 because burst 0 is the busy one. Every idle burst takes the colour, not
  // just the one that goes off.
  for (size_t i = 1; i < pooler->ObstacleParticleRenderers.size(); ++i)
    EXPECT_EQ(pooler->ObstacleParticleRenderers[i]->EffectiveMaterial()->baseColor, OtherColour()) << i;
  EXPECT_EQ(obstacle.GetComponent<ObstacleExplosions>()->ObstacleColor, OtherColour());
}

TEST_F(ObstacleExplosionsTest, AShieldSmashScoresOnceWhicheverSideHearsFirst) {
  for (bool bubbleFirst : {true, false}) {
    SCOPED_TRACE(bubbleFirst ? "bubble first" : "obstacle first");
    Play();
    shields.paperShield->TakeShield();
    GameObject& obstacle = Scoring(OtherColour());
    auto& self = *obstacle.GetComponent<ObstacleExplosions>();
    ShieldCollision& bubble = *shields.paperShieldCollision;
    engine::Collider& bubbleVolume = *bubble.GetComponent<engine::Collider>();
    if (bubbleFirst) {
      bubble.OnTriggerEnter(*obstacle.GetComponent<engine::Collider>());
      // The bubble's handler may already have put the obstacle away, and a second call would then
      // be one that play never makes.
      if (self.IsLive()) self.OnTriggerEnter(bubbleVolume);  // as the engine would: live only
    } else {
      self.OnTriggerEnter(bubbleVolume);
      bubble.OnTriggerEnter(*obstacle.GetComponent<engine::Collider>());
    }
    EXPECT_FALSE(obstacle.ActiveSelf());
    EXPECT_EQ(gm->Score, 1);
    Rebuild();
  }
}

}  // namespace
}  // namespace game
