// Motion, stage-bar feed, refill and reset of a tower chunk. The placement
// recipes are tested in CylinderMovePlacementTest.cpp.
#include <gtest/gtest.h>

#include <set>

#include "TowerFixture.h"
#include "game/tower/CylinderMove.h"

namespace game {
namespace {

using engine::Vec3;
using testing::Placed;
using testing::TowerFixture;

TEST(CylinderMove, TakesItsReferencesAndFillsItselfAtTheFirstFrame) {
  TowerFixture t;
  t.Start();
  CylinderMove& m = *t.chunks[0];
  EXPECT_EQ(m.GMI, t.gm);
  EXPECT_EQ(m.CSI, t.spawner);
  EXPECT_EQ(m.SP, t.sp);
  EXPECT_EQ(m.OPI, t.pooler);
  EXPECT_FALSE(t.Contents(m).empty());
  EXPECT_FALSE(t.gm->FirstRun);
}

TEST(CylinderMove, SlidesAlongItsOwnDownAxisAtTheTowerSpeed) {
  TowerFixture t;
  t.Start();
  engine::GameObject& chunk = t.chunks[0]->Object();
  // The tilt tells the chunk's own axis from world down. Turned 30 degrees about z, its up is
  // (-0.5, 0.866, 0), so one second at speed 10 must shift it by (5, -8.66, 0) and not by (0, -10,
  // 0).
  chunk.SetRotation(engine::EulerDeg(0, 0, 30));
  const Vec3 start = chunk.Position();
  t.gm->CylinderSpeed = 10;
  t.Steps(50);  // one second
  EXPECT_LT(glm::length(chunk.Position() - (start - chunk.Up() * 10.0f)), 1e-3f);
}

struct FeedCase {
  float speed;
  bool demo;
  // Expected gain of the bar over fifty steps, which make one second; a rate of 4 is therefore
  // 0.08 a step.
  float perSecond;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FeedCase; without it a failing case is printed as raw bytes.
void PrintTo(const FeedCase& c, std::ostream* os) {
  *os << "speed " << c.speed << (c.demo ? " in the menu" : "");
}

class CylinderMoveFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(CylinderMoveFeed, FeedsTheStageBarByTheTowerSpeed) {
  const FeedCase c = GetParam();
  TowerFixture t;
  t.Start();
  t.gm->CylinderSpeed = c.speed;
  t.gm->Demo = c.demo;
  // Zeroed after the start frame, so that the final value is the gain of these fifty steps alone.
  t.slider->SetValue(0);
  t.Steps(50);
  EXPECT_NEAR(t.slider->Value(), c.perSecond, 1e-4f);
}

// The rate goes in steps and is not proportional to the speed: exactly 5 gives 2.1, while 5.01, 10
// and 25 all give 4. The neighbours 4.99 and 5.01 pin the middle rate to 5 itself, and the last
// two rows show that the menu stops the feed at speeds that otherwise pay.
INSTANTIATE_TEST_SUITE_P(Speeds, CylinderMoveFeed,
                         ::testing::Values(FeedCase{5.0f, false, 2.1f}, FeedCase{4.99f, false, 0},
                                           FeedCase{5.01f, false, 4.0f},
                                           FeedCase{10.0f, false, 4.0f},
                                           FeedCase{25.0f, false, 4.0f}, FeedCase{0, false, 0},
                                           FeedCase{5.0f, true, 0}, FeedCase{10.0f, true, 0}));

// Each chunk feeds the bar by itself, so three of them at 4 a second make 12. No speed is set
// here: the test relies on the starting speed being above 5.
TEST(CylinderMove, ThreeChunksAtPlaySpeedFillTheBarTwelveASecond) {
  TowerFixture t({.chunks = 3});
  t.Start();
  t.gm->Demo = false;
  t.slider->SetValue(0);
  t.Steps(50);
  EXPECT_NEAR(t.slider->Value(), 12.0f, 1e-3f);
}

TEST(CylinderMove, AFullBarIsAStageUp) {
  TowerFixture t;
  t.Start();
  t.gm->Demo = false;
  t.slider->maxValue = 1.0f;
  // One step adds 0.08 at the rate of 4 a second, so 0.99 passes the maximum of 1 within the
  // single step below. The bar must then read exactly 0: the surplus is not carried into the next
  // stage.
  t.slider->SetValue(0.99f);
  const int stage = t.gm->Stage;
  t.Steps(1);
  EXPECT_EQ(t.gm->Stage, stage + 1);
  EXPECT_TRUE(t.sp->StageUp);
  EXPECT_EQ(t.slider->Value(), 0);
}

TEST(CylinderMove, TheRefillDropsTheOldContentsAndPlacesNewOnes) {
  TowerFixture t;
  t.Start();
  t.gm->FirstRun = false;
  const std::vector<Placed> before = t.Refill(0, 1);
  const std::vector<Placed> after = t.Refill(0, 2);
  // Copies are told apart by address, so an old copy that was handed straight back to the chunk
  // would not count as fresh.
  std::set<engine::GameObject*> old;
  for (const Placed& p : before) old.insert(p.object);
  // Tier 0 carries twelve pick-ups and three obstacles, all of them fresh copies.
  size_t fresh = 0;
  for (const Placed& p : after) fresh += old.count(p.object) == 0;
  EXPECT_EQ(fresh, 15u);
  // Everything but the inert empty markers went back to the pools.
  for (const Placed& p : before)
    EXPECT_EQ(p.object->ActiveSelf(), p.tag == "EmptyCollectible") << p.pool;
}

TEST(CylinderMove, WithTheShopOpenTheRefillKeepsTheContentsButResetsTheLists) {
  TowerFixture t;
  t.Start();
  t.gm->FirstRun = false;
  const std::vector<Placed> before = t.Refill(1, 3);
  CylinderMove& m = *t.chunks[0];
  // This fill must have used up some seats and all the collectible entries; otherwise the full
  // lists expected below would prove nothing about the reset.
  ASSERT_LT(m.SeatList().size(), 12u);
  ASSERT_TRUE(m.CollectibleList().empty());
  // Raised only after the fill, so that there are contents to keep. The later comparison goes
  // index by index, which also fixes their order.
  t.gm->MarketPlace = true;
  m.OnUnseen();
  const std::vector<Placed> after = t.Contents(m);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].object, before[i].object);
  EXPECT_EQ(m.SeatList().size(), 12u);
  EXPECT_EQ(m.CollectibleList().size(), 12u);
  EXPECT_EQ(m.BladeSeatList().size(), 3u);
  for (int s = 0; s < 12; ++s) EXPECT_FALSE(m.Taken(s)) << s;
  EXPECT_FALSE(m.MagnetSpawned() || m.ShieldSpawned() || m.LightningSpawned() || m.DonutSpawned());
  EXPECT_TRUE(m.BackHome());
}

TEST(CylinderMove, TheRefillChecksForAStageUpOnlyOutsideTheMenu) {
  TowerFixture t;
  t.Start();
  t.slider->maxValue = 5;
  t.slider->SetValue(5);
  t.gm->Demo = true;
  // Both calls meet the same full bar and only the Demo flag differs, so the stage change can come
  // from nothing else.
  t.chunks[0]->OnUnseen();
  EXPECT_EQ(t.gm->Stage, 0);
  t.gm->Demo = false;
  t.chunks[0]->OnUnseen();
  EXPECT_EQ(t.gm->Stage, 1);
}

// The signal is shared by the chunks, while each chunk has its own counter. A refill that sees the
// signal with its counter at 0 raises the counter to 1; one that sees it at 1 lowers the signal
// and goes back to 0. With three chunks, the fourth refill is thus the first to meet a counter of
// 1.
TEST(CylinderMove, AStageUpSignalOutlivesThreeRefillsAndTheFourthLowersIt) {
  TowerFixture t({.chunks = 3});
  t.Start();
  t.sp->StageUp = true;
  struct Step {
    int chunk;
    int counter;   // that chunk's counter afterwards
    bool stageUp;  // the signal afterwards
  };
  const Step steps[] = {
      {0, 1, true},  {1, 1, true},  {2, 1, true},   // each chunk counts it once
      {0, 0, false},                                // the first to see it again lowers it
      {1, 0, false}, {2, 0, false}, {0, 0, false},  // no signal: counters stay at 0
  };
  for (const Step& s : steps) {
    t.chunks[size_t(s.chunk)]->OnUnseen();
    EXPECT_EQ(t.chunks[size_t(s.chunk)]->StageUpCounter(), s.counter) << "chunk " << s.chunk;
    EXPECT_EQ(t.sp->StageUp, s.stageUp) << "chunk " << s.chunk;
  }
  // A new signal after that is counted afresh.
  t.sp->StageUp = true;
  // Had chunk 1 kept its old count of 1, this refill would lower the new signal at once.
  t.chunks[1]->OnUnseen();
  EXPECT_EQ(t.chunks[1]->StageUpCounter(), 1);
  EXPECT_TRUE(t.sp->StageUp);
}

TEST(CylinderMove, TheResetPutsTaggedChunksHomeAfterHalfASecondAndRefillsThem) {
  TowerFixture t({.chunks = 3, .poolSize = 100});
  t.Start();
  // With the slide stopped, only the reset can move a chunk, so the positions can be compared
  // exactly.
  t.gm->CylinderSpeed = 0;
  t.gm->FirstRun = false;
  auto& c = t.spawner->CylinderArray;
  c[1]->SetPosition({2, -30, 5});
  c[2]->SetTag("Untagged");
  c[2]->SetPosition({0, 3, 0});
  // Not 0, so that a reset that also cleared k would show.
  t.spawner->k = 2;
  const std::vector<Placed> before = t.Contents(*t.chunks[1]);
  for (CylinderMove* m : t.chunks) m->Restart();
  // 25 ticks of 0.0195 s make 0.4875 s, just short of the delay; the three ticks of 0.02 s that
  // follow bring it to 0.5475 s.
  for (int i = 0; i < 25; ++i) t.world.Tick(0.0195f);  // not yet half a second
  EXPECT_EQ(c[1]->Position(), Vec3(2, -30, 5));
  for (int i = 0; i < 3; ++i) t.world.Tick(0.02f);
  // Only the height is put back; x and z keep the values set above.
  EXPECT_EQ(c[1]->Position(), Vec3(2, 71.9f, 5));
  EXPECT_EQ(c[2]->Position(), Vec3(0, 3, 0));  // not a chunk tag: stays
  EXPECT_EQ(t.spawner->k, 2);
  EXPECT_FALSE(t.chunks[1]->BackHome());
  EXPECT_TRUE(t.chunks[2]->BackHome());
  for (const Placed& p : before)
    EXPECT_EQ(p.object->ActiveSelf(), p.tag == "EmptyCollectible") << p.pool;
  EXPECT_FALSE(t.Contents(*t.chunks[1]).empty());
}

}  // namespace
}  // namespace game
