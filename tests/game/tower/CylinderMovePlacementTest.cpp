// What a chunk carries after a fill: the seat grid, every tier's recipe, the
// weighted pick-up draw, the first-run rules and the draws that find no room.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TowerFixture.h"
#include "engine/Random.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/PlacementTables.h"

namespace game {
namespace {

namespace pl = placement;
using engine::Random;
using testing::Placed;
using testing::TowerFixture;

// Compares by content, so a pool name held in a std::string matches the string_view entries of the
// placement tables.
bool In(std::string_view s, const auto& list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}
// The pole donut has a constant of its own outside the list of still kinds, so both have to be
// asked; the moving kinds below work the same way.
bool IsStaticKind(std::string_view p) {
  return In(p, pl::kStaticObjects) || p == pl::kStaticPoleDonut;
}
bool IsDynamicKind(std::string_view p) {
  return In(p, pl::kDynamicObjects) || p == pl::kDynamicPoleDonut;
}
bool IsBlade(std::string_view p) {
  return p == pl::kRotatingBlade || p == pl::kRotatingDoubleBlade;
}
bool IsMine(std::string_view p) {
  return p == pl::kMines || p == pl::kVerticalMines;
}
bool IsPickup(std::string_view p) {
  return In(p, pl::kCollectiblesObject);
}

// Keeps the objects whose pool passes the predicate, in their original order. The predicate is a
// plain function pointer, so the kind checks above can be passed by name.
std::vector<Placed> Where(const std::vector<Placed>& all, bool (*pred)(std::string_view)) {
  std::vector<Placed> out;
  for (const Placed& p : all)
    if (pred(p.pool)) out.push_back(p);
  return out;
}
// Picks by tag and not by pool, so seat obstacles, blades and arches all count. Mines carry
// another tag and stay out, which lets the recipes count them separately.
std::vector<Placed> Obstacles(const std::vector<Placed>& all) {
  std::vector<Placed> out;
  for (const Placed& p : all)
    if (p.tag == "Obstacle") out.push_back(p);
  return out;
}
int CountPool(const std::vector<Placed>& all, std::string_view pool) {
  return int(
      std::count_if(all.begin(), all.end(), [&](const Placed& p) { return p.pool == pool; }));
}

// ---- the seat grid ----

struct GridCase {
  int seat;
  std::vector<int> free;  // the seats left after an obstacle there
};

// GoogleTest finds this by argument-dependent lookup and prints its text in place of the raw bytes
// when a case fails.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << "seat " << c.seat;
}

class SeatGrid : public ::testing::TestWithParam<GridCase> {};

// The free list and the taken flags are two views of one state, so both are checked. The list is
// compared as a vector, so taking seats out must also leave the rest in ascending order.
TEST_P(SeatGrid, AnObstacleOccupiesItsSeatAndBlocksItsRowAndColumnNeighbours) {
  const GridCase c = GetParam();
  TowerFixture t;
  t.Start();
  CylinderMove& m = *t.chunks[0];
  t.Refill(15, 1);  // fresh lists and flags, nothing placed
  m.CheckTaken(c.seat);
  EXPECT_EQ(m.SeatList(), c.free);
  for (int s = 0; s < 12; ++s) {
    const bool free = std::find(c.free.begin(), c.free.end(), s) != c.free.end();
    EXPECT_EQ(m.Taken(s), !free) << "seat " << s;
  }
}

// The seats form four rows of three without wrapping at the edges. Seat 4 in the middle takes out
// 1, 3, 5 and 7 besides itself; corner 0 takes out only 1 and 3. Seats 2 and 3 have consecutive
// numbers but lie in different rows, so neither blocks the other.
INSTANTIATE_TEST_SUITE_P(
    AllSeats, SeatGrid,
    ::testing::Values(
        GridCase{0, {2, 4, 5, 6, 7, 8, 9, 10, 11}}, GridCase{1, {3, 5, 6, 7, 8, 9, 10, 11}},
        GridCase{2, {0, 3, 4, 6, 7, 8, 9, 10, 11}}, GridCase{3, {1, 2, 5, 7, 8, 9, 10, 11}},
        GridCase{4, {0, 2, 6, 8, 9, 10, 11}}, GridCase{5, {0, 1, 3, 6, 7, 9, 10, 11}},
        GridCase{6, {0, 1, 2, 4, 5, 8, 10, 11}}, GridCase{7, {0, 1, 2, 3, 5, 9, 11}},
        GridCase{8, {0, 1, 2, 3, 4, 6, 9, 10}}, GridCase{9, {0, 1, 2, 3, 4, 5, 7, 8, 11}},
        GridCase{10, {0, 1, 2, 3, 4, 5, 6, 8}}, GridCase{11, {0, 1, 2, 3, 4, 5, 6, 7, 9}}));

TEST(SeatGridEdges, SeatsOutsideTheGridAndRepeatsChangeNothing) {
  TowerFixture t;
  t.Start();
  CylinderMove& m = *t.chunks[0];
  t.Refill(15, 1);
  // Valid seats run from 0 to 11, so -1 and 12 are the nearest values outside on either side.
  for (int s : {-1, 12, 100}) m.CheckTaken(s);
  EXPECT_EQ(m.SeatList().size(), 12u);
  m.CheckTaken(4);
  // Seat 4 and its four neighbours are gone by now. Taking it a second time must not remove
  // another five.
  const std::vector<int> after = m.SeatList();
  m.CheckTaken(4);
  EXPECT_EQ(m.SeatList(), after);
  // There are three blade seats, 0 to 2, so 3 is the first one past the end.
  for (int s : {-1, 3}) m.CheckBladeSpot(s);
  EXPECT_EQ(m.BladeSeatList().size(), 3u);
  for (int s : {-1, 12}) m.CheckCollectibleSpots(s);
  EXPECT_EQ(m.CollectibleList().size(), 12u);
}

// ---- every tier's recipe ----

enum class Obst { Seats, Blades, FixedBlade, Arches, None };

// What a tier must produce, written out by hand and not read from the placement tables, so that a
// changed table entry fails a test here.
struct Recipe {
  int tier;
  Obst obstacles;
  // Obstacles in every refill of the tier, not an upper limit.
  int count;
  bool dynamic;           // seat obstacles may be moving kinds
  std::string_view mine;  // the mine kind, or empty
};

void PrintTo(const Recipe& r, std::ostream* os) {
  *os << "tier " << r.tier;
}

class TierRecipes : public ::testing::TestWithParam<Recipe> {};

// Refills one chunk with 150 seeds per tier. Rules that hold for each chunk are checked inside the
// loop; which kinds turn up at all can only be judged from what the loop gathers in obstacleKinds
// and mines.
TEST_P(TierRecipes, PlaceTheTiersKindsOnTheRightAnchors) {
  const Recipe r = GetParam();
  TowerFixture t({.poolSize = 30});
  t.Start();
  // Some first-run draws follow other rules, such as tier 4 leaving out its first mine roll.
  // Switched off, each seed tests the ordinary recipe.
  t.gm->FirstRun = false;
  std::set<std::string> obstacleKinds;
  int mines = 0;
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    const std::vector<Placed> all = t.CleanRefill(r.tier, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // Pick-ups and mines: one on every point, each point once.
    std::set<int> points;
    for (const Placed& p : all) {
      if (!IsPickup(p.pool) && !IsMine(p.pool)) continue;
      EXPECT_EQ(p.kind, Placed::Point) << p.pool;
      EXPECT_TRUE(points.insert(p.index).second) << "point " << p.index << " twice";
      if (IsMine(p.pool)) {
        ++mines;
        EXPECT_EQ(p.pool, r.mine) << "tier " << r.tier << " has no such mine";
      }
    }
    // An empty draw still places an object from the EmptyCollectible pool, so all twelve points
    // are occupied whatever was rolled.
    EXPECT_EQ(points.size(), 12u);

    const std::vector<Placed> obstacles = Obstacles(all);
    // Exact even for four seat obstacles: three of them can never block the whole grid, so
    // whatever seats were drawn a fourth still finds room.
    ASSERT_EQ(int(obstacles.size()), r.count);
    std::set<int> seats;
    for (const Placed& o : obstacles) {
      obstacleKinds.insert(o.pool);
      switch (r.obstacles) {
        case Obst::Seats:
          EXPECT_EQ(o.kind, Placed::Seat) << o.pool;
          EXPECT_TRUE(IsStaticKind(o.pool) || (r.dynamic && IsDynamicKind(o.pool))) << o.pool;
          break;
        case Obst::Blades:
          EXPECT_EQ(o.kind, Placed::BladeSeat);
          EXPECT_TRUE(IsBlade(o.pool)) << o.pool;
          break;
        case Obst::FixedBlade:
          EXPECT_EQ(o.kind, Placed::BladeSeat);
          // The fixed blade takes the middle one of the three blade seats and draws no seat at
          // random.
          EXPECT_EQ(o.index, 1);
          EXPECT_EQ(o.pool, pl::kRotatingBlade);
          break;
        case Obst::Arches: {
          EXPECT_EQ(o.kind, Placed::BladeSeat);
          EXPECT_TRUE(In(o.pool, pl::kArchObjects)) << o.pool;
          // Arches take over their seat's rotation unchanged. A quaternion and its negative are
          // the same rotation, so the size of the dot product is compared with 1 and its sign
          // ignored.
          const engine::Quat seat = t.chunks[0]->BladePoints[size_t(o.index)]->Rotation();
          EXPECT_NEAR(std::abs(glm::dot(o.object->Rotation(), seat)), 1.0f, 1e-5f);
          break;
        }
        case Obst::None:
          break;
      }
      EXPECT_TRUE(seats.insert(o.index).second) << "seat " << o.index << " twice";
    }
    // Seat obstacles never stand side by side.
    if (r.obstacles == Obst::Seats)
      for (int a : seats)
        for (int b : seats) {
          if (a == b) continue;
          const auto& block = pl::kSeatGrid[size_t(a)];
          // The number of blocked seats depends on the position, two neighbours for seat 0 but
          // four for seat 4, so the loop goes by count and not by the size of the array.
          for (int i = 0; i < block.count; ++i) EXPECT_NE(block.seats[size_t(i)], b);
        }
  }
  // Judged over all 150 refills, since a single chunk may well draw no mine. At 17 in 100 over
  // 1800 draws about 306 are expected, so none at all means the tier lacks them.
  if (r.mine.empty())
    EXPECT_EQ(mines, 0);
  else
    EXPECT_GT(mines, 0);
  if (r.obstacles == Obst::Seats) {
    // With the restraint at its start value only the small cube is on the list.
    for (const std::string& k : obstacleKinds)
      EXPECT_TRUE(k == "StaticCubeSmall" || k == "DynamicCubeSmall" || k == pl::kStaticPoleDonut ||
                  k == pl::kDynamicPoleDonut)
          << k;
    // Checks both directions: tiers with moving kinds must have shown one, and the others must
    // not.
    EXPECT_EQ(obstacleKinds.count("DynamicCubeSmall") > 0, r.dynamic);
  }
  if (r.obstacles == Obst::Blades) {
    EXPECT_TRUE(obstacleKinds.count(std::string(pl::kRotatingBlade)));
    EXPECT_TRUE(obstacleKinds.count(std::string(pl::kRotatingDoubleBlade)));
  }
}

// Tier 14, the bonus tier, has no obstacles and is tested on its own below. The last argument
// names each case after its tier, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(AllTiers, TierRecipes,
                         ::testing::Values(Recipe{0, Obst::Seats, 3, false, ""},
                                           Recipe{1, Obst::Seats, 4, true, ""},
                                           Recipe{2, Obst::Seats, 4, false, "Mines"},
                                           Recipe{3, Obst::Seats, 4, true, "Mines"},
                                           Recipe{4, Obst::Blades, 2, false, "Mines"},
                                           Recipe{5, Obst::Blades, 2, false, "Mines"},
                                           Recipe{6, Obst::Blades, 2, false, "Mines"},
                                           Recipe{7, Obst::FixedBlade, 1, false, "Mines"},
                                           Recipe{8, Obst::Arches, 2, false, ""},
                                           Recipe{9, Obst::Arches, 2, false, "Mines"},
                                           Recipe{10, Obst::Blades, 2, false, "VerticalMines"},
                                           Recipe{11, Obst::Blades, 2, false, "VerticalMines"},
                                           Recipe{12, Obst::FixedBlade, 1, false, "VerticalMines"},
                                           Recipe{13, Obst::Arches, 2, false, "VerticalMines"}),
                         [](const auto& info) { return "Tier" + std::to_string(info.param.tier); });

TEST(Placement, TheBonusTierOutOfViewCarriesOneMagnetOnPointNineAndCrystalsElsewhere) {
  TowerFixture t;
  t.Start();
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    const std::vector<Placed> all = t.CleanRefill(14, seed);
    // Twelve objects, each on a point of its own, leave no place in the count for an obstacle.
    ASSERT_EQ(all.size(), 12u);
    std::set<int> points;
    for (const Placed& p : all) {
      EXPECT_EQ(p.kind, Placed::Point);
      points.insert(p.index);
      EXPECT_EQ(p.pool, p.index == 9 ? "Magnets" : "Crystals") << "point " << p.index;
    }
    EXPECT_EQ(points.size(), 12u);
  }
}

TEST(Placement, TheBonusTierInViewOnTheFirstRunSkipsOnlyTheFirstPoint) {
  TowerFixture t;
  t.AddCameraOnChunk1();
  t.Start();
  t.gm->FirstRun = true;
  // The first-run skip depends on the chunk being in view, so without this check a badly placed
  // camera would make the counts below fail for a misleading reason.
  ASSERT_TRUE(t.chunks[0]->SeenByMainCamera());
  const std::vector<Placed> all = t.CleanRefill(14, 5);
  EXPECT_EQ(CountPool(all, "Magnets"), 1);
  // Twelve points less the skipped one and the magnet's leave ten. The magnet is tied to point 9
  // and not to a turn in the order, so the skip does not shift it.
  EXPECT_EQ(CountPool(all, "Crystals"), 10);
  for (const Placed& p : all)
    if (p.pool == "Magnets") {
      EXPECT_EQ(p.index, 9);
    }
  EXPECT_FALSE(t.gm->FirstRun);
}

TEST(Placement, TierZeroInViewOnTheFirstRunGetsNoPickupsButItsObstacles) {
  TowerFixture t;
  t.AddCameraOnChunk1();
  t.Start();
  t.gm->FirstRun = true;
  const std::vector<Placed> all = t.CleanRefill(0, 9);
  // The empty marker counts as a pick-up too, so not even that may stand on a point.
  EXPECT_TRUE(Where(all, IsPickup).empty());
  EXPECT_EQ(Obstacles(all).size(), 3u);
  for (const Placed& p : Obstacles(all)) EXPECT_TRUE(IsStaticKind(p.pool)) << p.pool;
  EXPECT_FALSE(t.gm->FirstRun);
}

TEST(Placement, OtherTiersInViewOnTheFirstRunMissOnlyTheFirstPickup) {
  TowerFixture t;
  t.AddCameraOnChunk1();
  t.Start();
  for (int tier : {1, 3, 8, 13}) {
    // Each refill in view uses up the first run, so it has to be set again for every tier.
    t.gm->FirstRun = true;
    const std::vector<Placed> all = t.CleanRefill(tier, 11);
    // In tiers 3 and 13 mines take points from the pick-ups, so only the sum of both is fixed:
    // twelve less the one skipped.
    EXPECT_EQ(Where(all, IsPickup).size() + Where(all, IsMine).size(), 11u) << "tier " << tier;
    EXPECT_FALSE(t.gm->FirstRun);
  }
}

TEST(Placement, TiersOutsideTheTableFillNothingAndKeepTheFirstRun) {
  TowerFixture t;
  t.Start();
  // Tier 14 is the last in the table. Other tests build on this behaviour: they refill with tier
  // 15 to get fresh lists with nothing placed.
  for (int tier : {15, -1, 100}) {
    t.gm->FirstRun = true;
    EXPECT_TRUE(t.CleanRefill(tier, 3).empty()) << tier;
    EXPECT_TRUE(t.gm->FirstRun) << tier;
  }
}

// ---- the pick-up pass against a model of its draws ----

// Replays the pick-up pass's draws from the same seed: per point the kind
// roll, the mine roll where the tier has one, then the point itself. Returns
// the pool expected on each point (and whether a mine takes the point's turn).
struct Expected {
  std::map<int, std::string> pool;
  // Points whose mine takes the point's own rotation. Only the first draw of a first run in tier 2
  // can add one.
  std::set<int> rotatedMines;
  int specialsTurnedEmpty = 0;  // a second lightning, magnet or shield draw
  int repeats = 0;              // rolls that matched no weight
};

// itemIndex is the kind the chunk placed last. It has to come from outside because a roll that
// matches nothing repeats that kind, even across refills.
Expected Model(int tier, uint64_t seed, bool firstRun, int itemIndex) {
  const std::vector<int> weights = {40, 54, 2, 2, 2};
  const pl::TierRecipe& recipe = pl::kTierRecipes[size_t(tier)];
  Expected e;
  std::vector<int> free;
  for (int i = 0; i < 12; ++i) free.push_back(i);
  bool lightning = false, magnet = false, shield = false;
  // From here the calls must match the chunk's own in number, order and range. One draw too many
  // or too few shifts all later results, so a change to the pass's draws needs the same change
  // here.
  Random::Seed(seed);
  for (int rep = 0; rep < 12; ++rep) {
    const bool firstDraw = firstRun;
    const int r = Random::RandomInt(0, 99);
    // In tier 4 the first draw of a first run makes no mine roll at all, so no random number is
    // used up for it.
    const bool mineRoll = recipe.mine != pl::MineKind::None && !(tier == 4 && firstDraw);
    const int m = mineRoll ? Random::RandomInt(0, 99) : -1;
    const int at = Random::RandomInt(0, int(free.size()) - 1);
    const int point = free[size_t(at)];
    // The draw is a position in the shrinking list, not a point number. Drawing position 3 twice
    // from a fresh list gives point 3 and then point 4, so erasing must keep the order.
    free.erase(free.begin() + at);
    // Rolls 1 to 17 give a mine, 17 in 100; a roll of 0 does not. The kind roll r is then dropped,
    // and itemIndex and the once-only flags stay as they were.
    if (mineRoll && m >= 1 && m < 18) {
      e.pool[point] = std::string(pl::MineTag(recipe.mine));
      if (tier == 2 && firstDraw) e.rotatedMines.insert(point);
    } else {
      // Rolls 1-40 empty, 41-94 crystals, 95-96 lightning, 97-98 magnet, 99 shield.
      if (r == 0) {
        // itemIndex is left alone, so the previous kind comes again, specials included: a roll of
        // 95 followed by 0 places lightning twice.
        ++e.repeats;
      } else if (r <= 40) {
        itemIndex = 0;
      } else if (r <= 94) {
        itemIndex = 1;
      } else {
        // Refers to the flag of the special that was rolled, so setting it below marks that one as
        // used. A first 95 places lightning; a later 96 finds the flag set and places the empty
        // marker.
        bool& once = r <= 96 ? lightning : r <= 98 ? magnet : shield;
        // The weights list lightning, magnet, shield, but the pools list magnet, shield,
        // lightning, so the index does not follow the order of the rolls.
        const int kind = r <= 96 ? 4 : r <= 98 ? 2 : 3;
        // Has to read the flag before it is set two lines down, or first draws would count as
        // well.
        e.specialsTurnedEmpty += once;
        itemIndex = once ? 0 : kind;
        once = true;
      }
      e.pool[point] = std::string(pl::kCollectiblesObject[size_t(itemIndex)]);
    }
    // The first run ends with its first draw, except in tier 0, where it lasts the whole pass.
    // Only tiers 2 and 4 look at it in this model.
    if (tier != 0) firstRun = false;
  }
  return e;
}

TEST(Placement, EveryPointGetsTheKindItsRollsGive) {
  TowerFixture t;
  t.Start();
  int turnedEmpty = 0, repeats = 0, rotated = 0;
  std::map<std::string, int> seen;
  for (int tier : {0, 1, 2, 3, 4, 8, 10, 13}) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      for (bool firstRun : {false, true}) {
        SCOPED_TRACE("tier " + std::to_string(tier) + " seed " + std::to_string(seed) +
                     (firstRun ? " first run" : ""));
        // Must run before the refill, which changes the chunk's item index. No camera sees the
        // chunk here, so a first run skips no point and the model fills all twelve.
        const Expected e = Model(tier, seed, firstRun, t.chunks[0]->ItemIndex());
        t.gm->FirstRun = firstRun;
        const std::vector<Placed> all = t.CleanRefill(tier, seed);
        std::map<int, std::string> got;
        for (const Placed& p : all) {
          if (p.kind != Placed::Point) continue;
          got[p.index] = p.pool;
          seen[p.pool]++;
          const engine::Quat pointTurn =
              t.chunks[0]->CollectibleSpawnPoints[size_t(p.index)]->Rotation();
          // True when the mine has the same rotation as its point, whichever sign the quaternion
          // carries.
          const bool turned = std::abs(glm::dot(p.object->Rotation(), pointTurn)) > 1 - 1e-6f;
          if (IsMine(p.pool) && p.index != 0) {
            EXPECT_EQ(turned, e.rotatedMines.count(p.index) == 1) << "point " << p.index;
            rotated += turned;
          }
        }
        // Comparing whole maps also catches a point that was missed and one that should have
        // stayed empty.
        EXPECT_EQ(got, e.pool);
        turnedEmpty += e.specialsTurnedEmpty;
        repeats += e.repeats;
      }
    }
  }
  // The sample reaches every branch of the draw.
  for (const char* kind : {"EmptyCollectible", "Crystals", "Magnets", "Shields", "Lightning",
                           "Mines", "VerticalMines"})
    EXPECT_GT(seen[kind], 0) << kind;
  EXPECT_GT(turnedEmpty, 0);
  EXPECT_GT(repeats, 0);
  // Only tier 2's first-run refills can add to this, with one draw for each of 60 seeds at 17 in
  // 100, so about ten are expected.
  EXPECT_GT(rotated, 0);
}

TEST(Placement, TheSpecialWeightsGiveLightningMagnetAndShieldOncePerChunk) {
  // With all the weight on one special entry nearly every roll matches it: the
  // first match places the special and every later match the empty marker.
  // Only a roll that matches nothing repeats the kind placed before it.
  struct Case {
    std::vector<int> chances;
    std::string special;
  };
  // Each weight equals the running sum its entry reaches in the model above. With 96 for
  // lightning, rolls 1 to 96 match, while 0 and 97 to 99 match nothing.
  const Case cases[] = {{{0, 0, 96, 0, 0}, "Lightning"},
                        {{0, 0, 0, 98, 0}, "Magnets"},
                        {{0, 0, 0, 0, 100}, "Shields"}};
  for (const Case& c : cases) {
    TowerFixture t;
    t.chunks[0]->CollectibleChances = c.chances;
    t.Start();
    t.gm->FirstRun = false;
    int specials = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      const std::vector<Placed> all = t.CleanRefill(0, seed);
      const int here = CountPool(all, c.special);
      // Nothing else can appear, because a repeat can only bring back the special or the empty
      // marker.
      EXPECT_EQ(here + CountPool(all, "EmptyCollectible"), 12) << c.special;
      EXPECT_GE(here, 1) << c.special << " seed " << seed;
      specials += here;
    }
    // Thirty chunks: thirty firsts and a handful of repeats, not a dozen a chunk.
    EXPECT_LT(specials, 45) << c.special;
  }
}

TEST(Placement, WeightsSummingPastTheIntRangeStopAtItsEnd) {
  // The second weight alone covers every roll; a running sum that wrapped
  // round would come back into range at the last entry and place shields.
  TowerFixture t;
  // With wrapping, the sum would turn negative at the third entry, return to 0 at the fourth and
  // reach 100 at the fifth, which would then match rolls 1 to 100.
  t.chunks[0]->CollectibleChances = {0, INT_MAX, 2, INT_MAX, 100};
  t.Start();
  t.gm->FirstRun = false;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    const std::vector<Placed> all = t.CleanRefill(0, seed);
    EXPECT_EQ(CountPool(all, "Crystals"), 12) << "seed " << seed;
    EXPECT_EQ(CountPool(all, "Shields"), 0) << "seed " << seed;
  }
}

// ---- draws with no room ----

TEST(Placement, MoreSeatObstaclesThanTheGridHoldsPlaceOnlyWhatFits) {
  TowerFixture t;
  t.Start();
  t.gm->MaxObstacles = 9;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const std::vector<Placed> obstacles = Obstacles(t.CleanRefill(1, seed));
    // How many fit depends on the seats drawn. Seats 1, 5, 6 and 11 already block the whole grid
    // with four, while 0, 2, 4, 6, 8 and 10 leave room for six.
    EXPECT_GE(obstacles.size(), 4u);
    EXPECT_LE(obstacles.size(), 6u);  // no more fit without standing side by side
    // An empty list shows that placing stopped because the grid was full and not for some earlier
    // reason.
    EXPECT_TRUE(t.chunks[0]->SeatList().empty());
  }
}

TEST(Placement, AHugeObstacleCountStopsWhenTheGridIsFull) {
  // Set from the console; the refill must not spin through two billion draws.
  TowerFixture t;
  t.Start();
  t.gm->MaxObstacles = INT_MAX;
  // Times the one refill and leaves the set-up of the fixture out of the measurement.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Placed> obstacles = Obstacles(t.CleanRefill(1, 3));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(obstacles.size(), 4u);
  EXPECT_LE(obstacles.size(), 6u);
  EXPECT_LT(took, std::chrono::milliseconds(250));
}

TEST(Placement, MorePointsThanPickupSpotsLeaveTheExtraPointsEmpty) {
  // The spot list still holds only 0 to 11, so points 12 and 13 are never drawn.
  TowerFixture t({.points = 14});
  t.Start();
  t.gm->FirstRun = false;
  for (int tier : {0, 3, 14}) {
    const std::vector<Placed> all = t.CleanRefill(tier, 4);
    EXPECT_EQ(Where(all, IsPickup).size() + Where(all, IsMine).size(), 12u) << tier;
  }
}

TEST(Placement, FewerPointsThanSpotsPlaceNothingOnTheMissingOnes) {
  // Spots 10 and 11 stay in the list and can be drawn, but there is no point for them to fill.
  TowerFixture t({.points = 10});
  t.Start();
  t.gm->FirstRun = false;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    const std::vector<Placed> all = t.CleanRefill(3, seed);
    const size_t placed = Where(all, IsPickup).size() + Where(all, IsMine).size();
    EXPECT_LE(placed, 10u);
    for (const Placed& p : all)
      if (p.kind == Placed::Point) {
        EXPECT_LT(p.index, 10);
      }
  }
  // Point 9 is the last one that exists here, so the bonus magnet still has its place.
  EXPECT_EQ(CountPool(t.CleanRefill(14, 1), "Magnets"), 1);
}

TEST(Placement, EmptyListsPlaceNothing) {
  TowerFixture t;
  t.Start();
  CylinderMove& m = *t.chunks[0];
  // One tier for each way of placing obstacles: seats, blades, the fixed blade and arches.
  for (int tier : {0, 5, 7, 8}) {
    t.Refill(15, 1);  // fresh lists, nothing placed
    t.Clear();
    for (int s = 0; s < 12; ++s) {
      m.CheckTaken(s);
      m.CheckCollectibleSpots(s);
    }
    for (int s = 0; s < 3; ++s) m.CheckBladeSpot(s);
    // The tier is set and Spawn called directly, because a refill would first rebuild the lists
    // that were just emptied.
    t.gm->DifficultyTier = tier;
    m.Spawn();
    // Only the fixed blade needs no free seat.
    const std::vector<Placed> all = t.Contents(m);
    EXPECT_EQ(all.size(), tier == 7 ? 1u : 0u) << "tier " << tier;
  }
}

// ---- kinds, blades and rates ----

TEST(Placement, WithNoRestraintEveryKindCanStandOnASeat) {
  TowerFixture t;
  t.Start();
  t.gm->ObstacleRestraint = 0;
  std::set<std::string> kinds;
  // Four obstacles a chunk make 1600 draws, about half still and half moving, which is ample for
  // each kind to turn up.
  for (uint64_t seed = 1; seed <= 400; ++seed)
    for (const Placed& p : Obstacles(t.CleanRefill(1, seed))) kinds.insert(p.pool);
  for (auto k : pl::kStaticObjects) EXPECT_TRUE(kinds.count(std::string(k))) << k;
  for (auto k : pl::kDynamicObjects) EXPECT_TRUE(kinds.count(std::string(k))) << k;
}

TEST(Placement, ARestraintOutOfRangeStaysWithinTheLists) {
  TowerFixture t;
  t.Start();
  for (int restraint : {-5, 14, 20}) {
    t.gm->ObstacleRestraint = restraint;
    for (uint64_t seed = 1; seed <= 30; ++seed)
      for (const Placed& p : Obstacles(t.CleanRefill(1, seed)))
        EXPECT_TRUE(IsStaticKind(p.pool) || IsDynamicKind(p.pool)) << p.pool;
  }
}

TEST(Placement, RestraintsAtTheEndsOfTheIntRangeActLikeTheNearestLimit) {
  // INT_MIN withholds nothing (every kind can stand), INT_MAX everything
  // (only pole donuts remain); neither may overflow on the way.
  TowerFixture t;
  t.Start();
  // Subtracting INT_MIN from any list length would already exceed the int range, which makes it
  // the hardest value at the lower end.
  t.gm->ObstacleRestraint = INT_MIN;
  std::set<std::string> kinds;
  for (uint64_t seed = 1; seed <= 100; ++seed)
    for (const Placed& p : Obstacles(t.CleanRefill(1, seed))) kinds.insert(p.pool);
  EXPECT_GT(kinds.size(), 10u);
  t.gm->ObstacleRestraint = INT_MAX;
  for (uint64_t seed = 1; seed <= 30; ++seed)
    for (const Placed& p : Obstacles(t.CleanRefill(1, seed)))
      EXPECT_TRUE(p.pool == pl::kStaticPoleDonut || p.pool == pl::kDynamicPoleDonut) << p.pool;
}

TEST(Placement, AChunkCarriesAtMostOnePoleDonut) {
  TowerFixture t;
  t.Start();
  int withDonut = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const std::vector<Placed> obstacles = Obstacles(t.CleanRefill(3, seed));
    const int donuts =
        CountPool(obstacles, pl::kStaticPoleDonut) + CountPool(obstacles, pl::kDynamicPoleDonut);
    EXPECT_LE(donuts, 1);
    // Adds 0 or 1 a chunk as long as the limit above holds, so the total counts chunks and not
    // donuts.
    withDonut += donuts;
  }
  // Four seat draws at 5 % each: about 74 of 400 chunks.
  EXPECT_GT(withDonut, 35);
  EXPECT_LT(withDonut, 120);
}

TEST(Placement, BladesKeepTheSeatsTiltAndTakeARandomYaw) {
  TowerFixture t;
  t.Start();
  for (engine::GameObject* seat : t.chunks[0]->BladePoints)
    seat->SetRotation(engine::EulerDeg(10, 30, 20));
  // The seat's tilt without its yaw of 30 degrees, which the blade replaces with its random one.
  const engine::Quat tilt = engine::EulerDeg(10, 0, 20);
  std::set<int> yaws;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (const Placed& p : Obstacles(t.CleanRefill(5, seed))) {
      // rotation = yaw * tilt, so rotation * tilt^-1 turns only about y.
      const engine::Quat yaw = p.object->Rotation() * glm::inverse(tilt);
      // A turn about y leaves the up vector where it is, so any tilt left over would pull up.y
      // below 1.
      const engine::Vec3 up = yaw * engine::kUp;
      EXPECT_NEAR(up.y, 1.0f, 1e-4f);
      const engine::Vec3 f = yaw * engine::kForward;
      // The heading about y comes out between -180 and 180 and is moved to 0 to 360, then sorted
      // into twelve steps of 30 degrees: -45 becomes 315 and falls into step 10.
      float deg = glm::degrees(std::atan2(f.x, f.z));
      if (deg < 0) deg += 360;
      yaws.insert(int(deg / 30));
    }
  }
  EXPECT_GE(yaws.size(), 10u);  // spread round the whole turn
}

TEST(Placement, MinesComeAtAboutOneDrawInSix) {
  TowerFixture t({.poolSize = 40});
  t.Start();
  t.gm->FirstRun = false;
  int mines = 0;
  const int refills = 300;
  for (uint64_t seed = 1; seed <= uint64_t(refills); ++seed)
    mines += int(Where(t.CleanRefill(3, seed), IsMine).size());
  // 17 of 100 rolls over 3600 draws: 612 expected, about 22 either way per sigma.
  EXPECT_GT(mines, 500);
  EXPECT_LT(mines, 730);
}

TEST(Placement, TheSingleBladeTakesAboutTwoThirds) {
  struct Case {
    int tier;
    double share;
  };
  // The single blade has 65 rolls in both tiers, out of 100 in tier 5 and out of 101 in tier 6.
  // The shares differ by less than 0.01, well inside the tolerance of 0.08.
  for (const Case c : {Case{5, 65.0 / 100}, Case{6, 65.0 / 101}}) {
    TowerFixture t;
    t.Start();
    int single = 0, all = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      const std::vector<Placed> o = Obstacles(t.CleanRefill(c.tier, seed));
      single += CountPool(o, pl::kRotatingBlade);
      all += int(o.size());
    }
    // Two blades in each of 300 chunks; with one missing, the share would be taken from the wrong
    // total.
    ASSERT_EQ(all, 600);
    EXPECT_NEAR(double(single) / all, c.share, 0.08) << "tier " << c.tier;
  }
}

TEST(Placement, StaticAndMovingSeatObstaclesComeAboutEvenly) {
  TowerFixture t;
  t.Start();
  int stat = 0, all = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    for (const Placed& p : Obstacles(t.CleanRefill(1, seed))) {
      stat += IsStaticKind(p.pool);
      ++all;
    }
  }
  // Four obstacles in each of 300 chunks. One sigma of the share is about 0.014, so the tolerance
  // of 0.07 is near five sigma.
  ASSERT_EQ(all, 1200);
  EXPECT_NEAR(double(stat) / all, 0.5, 0.07);
}

}  // namespace
}  // namespace game
