// The mines of the whole scene: the warning and the fuse when a plane comes
// near, the blast when one flies into a mine, and what the blast does to the
// plane and to the obstacles round it.

#include "game/tower/Mine.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "../hits/PowerUpFixture.h"
#include "game/hits/Shield.h"
#include "game/tower/MineDestroyer.h"
#include "game/tower/MineProximity.h"
#include "game/tower/ObstacleExplosions.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class MineTest : public PowerUpFixture {
 protected:
  ObjectPooler* pooler = nullptr;

  void Build() {
    BuildGame();
    pooler = ObjectPooler::Instance;
    ASSERT_NE(pooler, nullptr);
    audio.Take();
  }
  // A mine from the tower's pool, far from everything.
  GameObject& PooledMine(const char* pool = "Mines", Vec3 at = Vec3(60, 10, 60)) {
    GameObject* m = pooler->SpawnCollectibleFromPool(pool, at, engine::Identity(), nullptr);
    EXPECT_NE(m, nullptr);
    Tick();  // its first frame
    return *m;
  }
  // The fuse on the mine's proximity volume (a test without one fails at
  // its first use: the pointer is checked there).
  MineProximity* FuseOf(GameObject& mine) {
    for (GameObject* child : mine.Children())
      if (auto* f = child->GetComponent<MineProximity>()) return f;
    return nullptr;
  }
  // A blast handed out as a mine does it.
  void Blast(Vec3 at) { ASSERT_NE(pooler->SpawnFromPool("MineExplosion", at, engine::Identity()), nullptr); }
  engine::Collider& Body(GameObject& plane) { return *plane.GetComponent<engine::Collider>(); }
  // The blasts that are live now.
  std::vector<GameObject*> Blasts() {
    std::vector<GameObject*> out;
    world.FindAllWithTag("MineExplosion", out);
    return out;
  }
  // Ticks until `seconds` have passed, noting when each named clip played.
  std::vector<double> Plays(double seconds, std::string_view clip, double from) {
    std::vector<double> at;
    const double end = from + seconds;
    while (Now() < end - kSlack) {
      Tick();
      for (const auto& e : audio.Take())
        if (e.clip == clip) at.push_back(Now() - from);
    }
    return at;
  }
  void EnableHits() {
    for (GameObject* plane : {player, wright})
      if (auto* hits = plane->GetComponent<CollisionControl>()) hits->SetEnabled(true);
  }
};

TEST_F(MineTest, InARunAMineBlinksThreeTimesHalfASecondApartAndBlowsUp) {
  Build();
  StartRun();
  GameObject& mine = PooledMine();
  MineProximity* fuse = FuseOf(mine);
  ASSERT_NE(fuse, nullptr);
  audio.Take();
  const double from = Now();
  fuse->OnTriggerEnter(Body(*player));
  // The first blip comes at once, inside the approach.
  std::vector<double> blips;
  for (const auto& e : audio.Take())
    if (e.clip == "MineFlicker") blips.push_back(0);
  EXPECT_EQ(fuse->MineAnimator->CurrentState(), "MineFlicker");
  const Vec3 at = mine.Position();
  std::vector<double> more = Plays(1.45, "MineFlicker", from);
  blips.insert(blips.end(), more.begin(), more.end());
  ASSERT_EQ(blips.size(), 3u);
  EXPECT_NEAR(blips[1], 0.5, 0.02);
  EXPECT_NEAR(blips[2], 1.0, 0.02);
  EXPECT_TRUE(mine.ActiveSelf());
  EXPECT_TRUE(Blasts().empty());
  const std::vector<double> bang = Plays(1.55, "MineExplosion", from);
  ASSERT_EQ(bang.size(), 1u);
  EXPECT_NEAR(bang[0], 1.5, 0.02);
  EXPECT_FALSE(mine.ActiveSelf());
  ASSERT_EQ(Blasts().size(), 1u);
  EXPECT_LT(glm::distance(Blasts()[0]->Position(), at), 1e-3f);
  EXPECT_GT(world.mainCamera->ShakeRemaining(), 0);
}

TEST_F(MineTest, InTheDemoAMineBlowsUpAfterASecondAndAHalfWithoutASound) {
  Build();
  ASSERT_TRUE(gm->Demo);
  GameObject& mine = PooledMine();
  MineProximity* fuse = FuseOf(mine);
  ASSERT_NE(fuse, nullptr);
  audio.Take();
  const double from = Now();
  fuse->OnTriggerEnter(Body(*player));
  EXPECT_EQ(fuse->MineAnimator->CurrentState(), "MineFlicker");
  while (mine.ActiveSelf() && Now() - from < 3) Tick();
  EXPECT_NEAR(Now() - from, 1.5, 0.02);
  EXPECT_EQ(Blasts().size(), 1u);
  for (const auto& e : audio.Take()) {
    EXPECT_NE(e.clip, "MineFlicker");
    EXPECT_NE(e.clip, "MineExplosion");
  }
}

TEST_F(MineTest, APlaneThatIsDeadOrRestartingSetsNoMineOff) {
  struct Case {
    const char* name;
    bool dead, restart;
  };
  for (const Case& c : {Case{"dead", true, false}, Case{"restarting", false, true}}) {
    SCOPED_TRACE(c.name);
    Build();
    StartRun();
    GameObject& mine = PooledMine();
    MineProximity* fuse = FuseOf(mine);
    ASSERT_NE(fuse, nullptr);
    gm->Dead = c.dead;
    gm->Restart = c.restart;
    audio.Take();
    fuse->OnTriggerEnter(Body(*player));
    RunFor(2);
    EXPECT_TRUE(mine.ActiveSelf());
    EXPECT_TRUE(Blasts().empty());
    EXPECT_NE(fuse->MineAnimator->CurrentState(), "MineFlicker");
    for (const auto& e : audio.Take()) EXPECT_NE(e.clip, "MineFlicker");
    world.~World();
    new (&world) engine::World();
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
  }
}

TEST_F(MineTest, OnlyThePlanesComingNearLightTheFuse) {
  Build();
  StartRun();
  GameObject& mine = PooledMine();
  MineProximity* fuse = FuseOf(mine);
  ASSERT_NE(fuse, nullptr);
  // The collection radius and the boost sphere are the plane's too, but not the plane.
  fuse->OnTriggerEnter(Volume("PlaneRadius", "PlaneRadius"));
  fuse->OnTriggerEnter(Volume("BoostRadius", "BoostRadius"));
  RunFor(2);
  EXPECT_TRUE(mine.ActiveSelf());
  // The second plane does light it.
  fuse->OnTriggerEnter(Volume("Wright", "WrightFlyer"));
  RunFor(1.6);
  EXPECT_FALSE(mine.ActiveSelf());
}

TEST_F(MineTest, FlyingIntoAMineSetsItOffAtOnceButOnlyForThePaperPlanesTag) {
  Build();
  StartRun();
  GameObject& mine = PooledMine("VerticalMines");
  auto* touch = mine.GetComponent<class Mine>();
  ASSERT_NE(touch, nullptr);
  touch->OnCollisionEnter(Volume("Wright", "WrightFlyer"));
  EXPECT_TRUE(mine.ActiveSelf());
  audio.Take();
  touch->OnCollisionEnter(Body(*player));
  EXPECT_FALSE(mine.ActiveSelf());
  ASSERT_EQ(Blasts().size(), 1u);
  int bangs = 0;
  for (const auto& e : audio.Take()) bangs += e.clip == "MineExplosion";
  EXPECT_EQ(bangs, 1);
  // The blast lives half a second.
  GameObject* blast = Blasts()[0];
  RunFor(MineDestroyer::kLife - 0.05);
  EXPECT_TRUE(blast->ActiveSelf());
  RunFor(0.1);
  EXPECT_FALSE(blast->ActiveSelf());
}

// The blast reaches the plane through the physics, as in play.
TEST_F(MineTest, ABlastKillsBeforeTheRunAndThroughAShieldButNotInTheDemoABoostOrAFever) {
  enum class State { BeforeRun, Run, Shield, Demo, Boost, Fever, GoingHome, Respawning };
  struct Case {
    const char* name;
    State state;
    bool dies;
  };
  const Case cases[] = {
      {"before the run", State::BeforeRun, true}, {"in a run", State::Run, true},
      {"shielded", State::Shield, true},          {"demo", State::Demo, false},
      {"boosting", State::Boost, false},          {"in a fever", State::Fever, false},
      // Home was pressed and the menu is not up yet, or a retry is fading in:
      // a death then put the game-over panel, and its Retry, over the menu.
      {"going home", State::GoingHome, false},    {"respawning", State::Respawning, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    if (c.state == State::BeforeRun || c.state == State::GoingHome) {
      gm->Demo = false;
      gm->EarlyRestart = c.state == State::GoingHome;
    } else if (c.state == State::Respawning) {
      gm->Demo = false;
      gm->Restart = true;
    } else if (c.state != State::Demo) {
      StartRun();
      EnableHits();
    }
    if (c.state == State::Shield) player->GetComponent<Shield>()->TakeShield();
    if (c.state == State::Boost) paper->OnTriggerEnter(Gate(PaletteColour(size_t(gm->ColorIndex))));
    if (c.state == State::Fever) {
      gm->Fever = true;
      BoostAndShield::FeverMode();
    }
    Tick();
    audio.Take();
    Blast(player->Position());
    Tick(3);
    EXPECT_EQ(gm->Dead, c.dies);
    // The bubble does not take the blast away.
    if (c.state == State::Shield) {
      EXPECT_EQ(Blasts().size(), 1u);
    }
    world.~World();
    new (&world) engine::World();
    world.services.settings = &store;
    world.services.audio = &audio;
    world.services.haptics = &haptics;
  }
}

TEST_F(MineTest, ABlastClearsTheObstaclesRoundItWithoutAScore) {
  Build();
  StartRun();
  const Vec3 at(60, 10, 60);
  GameObject* near = pooler->SpawnObstacleFromPool("StaticCubeSmall", at + Vec3(1.5f, 0, 0),
                                                    engine::Identity(), nullptr);
  GameObject* far = pooler->SpawnObstacleFromPool("StaticCubeMedium", at + Vec3(12, 0, 0),
                                                   engine::Identity(), nullptr);
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  Tick();
  const int score = gm->Score;
  Blast(at);
  Tick(3);
  EXPECT_FALSE(near->ActiveSelf());
  EXPECT_TRUE(far->ActiveSelf());
  EXPECT_EQ(gm->Score, score);
}

}  // namespace
}  // namespace game
