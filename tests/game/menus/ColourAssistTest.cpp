/*
 * Measures palettes as people with colour deficiencies see them, then checks that the switches for
 * patterns and high contrast change only how colours are drawn. The colour maths turns an sRGB
 * value into CIELAB through a vision matrix, and distances there are held against
 * kContrastMinDeltaE. The scene tests collect colours from a built world and use the same
 * distance. The switch tests go through taps, the settings store and a relaunch, and the last one
 * plays real hits under the other palette.
 */
#include "game/menus/ColourAssist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../hits/HitsFixture.h"
#include "SettingsFixture.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/art/PickupColours.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;

using ColourAssistTest = SettingsFixture;

// ---- how the palettes look to someone with a colour deficiency ----

using Mat3 = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
struct Vision {
  const char* name;
  // Each row gives one output channel (red, green, blue) as weights of the linear input channels.
  Mat3 m;
};
// Tests pick entries by position, 0 for normal sight and 2 for deuteranopia, so a new entry
// belongs at the end.
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// Undoes the sRGB curve, because the matrices mix linear light: 0.5 becomes about 0.214. Values up
// to 0.04045 lie on the curve's straight part.
double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB (D65) of an sRGB colour as seen through `m`.
std::array<double, 3> Lab(Vec3 srgb, const Mat3& m) {
  const double in[3] = {Linear(srgb.x), Linear(srgb.y), Linear(srgb.z)};
  double l[3];
  // The matrices can leave the range: pure red under protanopia gives blue -0.0039, which is
  // clamped to 0.
  for (int i = 0; i < 3; ++i)
    l[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  // The divisors are the sums of the X and Z rows, so white comes out as 1 on both axes and has no
  // tint in Lab.
  const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
  const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
  const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
  auto f = [](double t) {
    // The straight part near black meets the cube root at 216/24389, where both give 6/29. At 0 it
    // gives 16/116, which makes the lightness below exactly 0.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The closest pair of the palette under one vision (CIE76).
template <size_t N>
double ClosestPair(const std::array<Vec3, N>& palette, const Mat3& m, std::string& which) {
  // With fewer than two colours this start value is returned, and a minimum check on it would
  // pass.
  double best = 1e9;
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j) {
      const auto a = Lab(palette[i], m), b = Lab(palette[j], m);
      const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
      // The comma keeps both assignments under the if. On a tie the earlier pair stays named.
      if (d < best) best = d, which = std::to_string(i) + "-" + std::to_string(j);
    }
  return best;
}

TEST(HighContrastPalette, EveryPairStaysApartUnderEachDeficiencyAndInNormalVision) {
  for (const Vision& v : kVisions) {
    std::string pair;
    // The call fills pair before the failure message is put together, so the message can name the
    // closest two.
    EXPECT_GE(ClosestPair(kHighContrastPalette, v.m, pair), kContrastMinDeltaE)
        << v.name << ": colours " << pair;
  }
}

TEST(HighContrastPalette, TheMeasureCatchesThePaletteItReplaces) {
  // The game's own palette: its red and green fall together for a deuteranope,
  // which is why the other set exists (and shows the measure can fail).
  const std::array<Vec3, 5> game = {{{0.95f, 0.18f, 0.24f},
                                     {1.0f, 0.82f, 0.1f},
                                     {0.2f, 0.85f, 0.35f},
                                     {0.12f, 0.55f, 1.0f},
                                     {0.66f, 0.25f, 0.95f}}};
  std::string pair;
  // The same palette must fail for a deuteranope and pass in normal sight, which shows that the
  // matrix, not the threshold alone, decides.
  EXPECT_LT(ClosestPair(game, kVisions[2].m, pair), kContrastMinDeltaE);
  EXPECT_GE(ClosestPair(game, kVisions[0].m, pair), kContrastMinDeltaE);
}

// ---- the pick-ups' colours, as the built scene draws them ----

double DeltaE(Vec3 a, Vec3 b) {
  const auto la = Lab(a, kVisions[0].m), lb = Lab(b, kVisions[0].m);
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// Every colour the scene draws `name` in: its models' materials and its icons.
std::vector<Color> ColoursOf(const engine::World& world, std::string_view name) {
  // An object with both a matching material and a matching icon adds two entries, and repeated
  // colours are kept.
  std::vector<Color> out;
  for (const auto& o : world.Objects()) {
    if (const auto* r = o->GetComponent<engine::Renderer>())
      if (const engine::Material* m = r->EffectiveMaterial(); m && m->name == name)
        out.push_back(m->baseColor);
    if (const auto* i = o->GetComponent<engine::Image>(); i && i->sprite == name)
      out.push_back(i->color);
  }
  return out;
}

class PickUpColours : public ::testing::Test {
 protected:
  // Declared before the world, so it is destroyed after the world that points at it.
  engine::MemorySettingsStore store;
  engine::World world;
  void SetUp() override {
    engine::Log::SetEcho(false);
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that was
    // not built.
    ASSERT_TRUE(config) << error;
    world.services.settings = &store;
    BuildScene(world, *config);
    world.Tick(1.0f / 60);
  }
};

// A magnet in an obstacle's colour read as a hazard: it keeps clear of the
// palette and of the high-contrast set that may stand in for it.
TEST_F(PickUpColours, TheMagnetIsFarFromEveryObstacleColour) {
  const std::vector<Color> magnets = ColoursOf(world, "Magnet");
  // An empty list would let the loops below pass without comparing anything.
  ASSERT_FALSE(magnets.empty());
  const GameManager* gm = world.FindComponent<GameManager>();
  ASSERT_NE(gm, nullptr);
  std::vector<Vec3> obstacles(kHighContrastPalette.begin(), kHighContrastPalette.end());
  // The game's own colours join the high-contrast ones, so the magnet is held against both sets
  // whichever is being drawn.
  for (const engine::MaterialRef& m : gm->Colors) obstacles.push_back(Vec3(m->baseColor));
  for (const Color& magnet : magnets)
    for (const Vec3& obstacle : obstacles)
      EXPECT_GE(DeltaE(Vec3(magnet), obstacle), kContrastMinDeltaE)
          << "magnet " << magnet.x << " " << magnet.y << " " << magnet.z << " against "
          << obstacle.x << " " << obstacle.y << " " << obstacle.z;
}

// The crystal on the tower, beside the run's count, on the prices and in the
// help is one colour.
TEST_F(PickUpColours, EveryCrystalIsTheOneCyan) {
  const std::vector<Color> crystals = ColoursOf(world, "Crystal");
  // At least four uses must be found, or the check for one colour would say little.
  ASSERT_GT(crystals.size(), 3u);
  for (const Color& c : crystals)
    EXPECT_LT(DeltaE(Vec3(c), Vec3(kCrystalColour)), 1.0)
        << c.x << " " << c.y << " " << c.z;
}

// ---- the switches ----

TEST_F(ColourAssistTest, AFreshInstallDrawsThePlainPaletteAndStoresNothing) {
  Launch();
  auto* assist = world->FindComponent<ColourAssist>();
  ASSERT_NE(assist, nullptr);
  EXPECT_FALSE(assist->Patterns);
  EXPECT_FALSE(assist->HighContrast);
  EXPECT_EQ(assist->PatternsImage->sprite, assist->PatternsOff);
  EXPECT_EQ(assist->ContrastImage->sprite, assist->ContrastOff);
  const engine::PaletteLook& look = world->Look().palette;
  ASSERT_EQ(look.count, int(gm->Colors.size()));
  for (int i = 0; i < look.count; ++i) {
    // A plain look must hand each base colour back unchanged and with pattern 0.
    const engine::DrawnLook d = engine::ResolvePaletteLook(look, gm->Colors[size_t(i)]->baseColor, 0);
    EXPECT_EQ(d.color, gm->Colors[size_t(i)]->baseColor) << i;
    EXPECT_EQ(d.pattern, 0) << i;
  }
  // Extra frames give a late write the chance to show up in the store.
  Tick(10);
  for (const SaveKey& key : AssistKeys::kAll) EXPECT_FALSE(store.HasKey(key)) << key.name;
}

TEST_F(ColourAssistTest, EachSwitchIsStoredAndHoldsAtTheNextLaunch) {
  struct Case {
    const char* button;
    const SaveKey& key;
    // A pointer to member lets one loop check either flag.
    bool ColourAssist::*flag;
  };
  const Case cases[] = {
      {"PatternsButton", AssistKeys::kPatterns, &ColourAssist::Patterns},
      {"ContrastButton", AssistKeys::kHighContrast, &ColourAssist::HighContrast},
  };
  for (const Case& k : cases) {
    // Clears what the previous case stored, so each switch is tested from a fresh install.
    store.DeleteAll();
    Launch();
    // Counted after the launch, so that only a flush caused by the tap can raise it.
    const int saves = store.Saves();
    Tap(k.button);
    ASSERT_TRUE(store.HasKey(k.key)) << k.button;
    EXPECT_EQ(std::get<int32_t>(store.Snapshot().at(std::string(k.key.name))), 1);
    EXPECT_GT(store.Saves(), saves) << "flushed at once";
    EXPECT_TRUE(world->FindComponent<ColourAssist>()->*k.flag);

    // The store is kept, so the flag has to come back from what the tap saved. The component is
    // looked up again for the new launch.
    Launch();
    auto* assist = world->FindComponent<ColourAssist>();
    EXPECT_TRUE(assist->*k.flag) << k.button;
    Tap(k.button);
    EXPECT_FALSE(assist->*k.flag) << k.button;
    // Switching off stores 0 and keeps the key; at() would throw if the key had been removed.
    EXPECT_EQ(std::get<int32_t>(store.Snapshot().at(std::string(k.key.name))), 0);
  }
}

TEST_F(ColourAssistTest, PatternsGiveEveryPaletteColourItsOwnMark) {
  Launch();
  auto* assist = world->FindComponent<ColourAssist>();
  Tap("PatternsButton");
  EXPECT_EQ(assist->PatternsImage->sprite, assist->PatternsOn);
  const engine::PaletteLook& look = world->Look().palette;
  std::set<int> marks;
  for (const auto& m : gm->Colors) {
    const engine::DrawnLook d = engine::ResolvePaletteLook(look, m->baseColor, 0);
    EXPECT_NE(d.pattern, 0) << m->name;
    EXPECT_EQ(d.color, m->baseColor) << m->name << ": patterns alone keep the colours";
    marks.insert(d.pattern);
  }
  // A set drops repeats, so equal sizes mean that no two colours share a mark.
  EXPECT_EQ(marks.size(), gm->Colors.size());
}

TEST_F(ColourAssistTest, HighContrastReplacesEveryPaletteColourAndKeepsTheComparedOnes) {
  Launch();
  std::vector<Color> before;
  for (const auto& m : gm->Colors) before.push_back(m->baseColor);
  Tap("ContrastButton");
  const engine::PaletteLook& look = world->Look().palette;
  for (size_t i = 0; i < gm->Colors.size(); ++i) {
    EXPECT_EQ(gm->Colors[i]->baseColor, before[i]) << "the hit rule's colours stay";
    const engine::DrawnLook d = engine::ResolvePaletteLook(look, before[i], 0);
    // The replacement is matched by index: entry i of the game's colours is drawn as entry i of
    // the high-contrast palette.
    EXPECT_EQ(Vec3(d.color), kHighContrastPalette[i]) << i;
  }
}

// ---- the hit rule under the other palette ----

class ColourAssistHitsTest : public HitsFixture {};

TEST_F(ColourAssistHitsTest, WithHighContrastTheOwnColourStillBreaksAndAnotherStillKills) {
  // Stored before Play so that the run starts with both switches on.
  store.SetInt(AssistKeys::kHighContrast, 1);
  store.SetInt(AssistKeys::kPatterns, 1);
  Play();
  const engine::PaletteLook& look = world.Look().palette;
  const engine::DrawnLook plane =
      engine::ResolvePaletteLook(look, PlaneMaterial()->baseColor, 0);
  // The plane's material keeps its plain colour; only the resolved look carries the replacement at
  // the same ColorIndex.
  ASSERT_EQ(Vec3(plane.color), kHighContrastPalette[size_t(gm->ColorIndex)]);

  engine::GameObject& own = Obstacle(PlaneColour());
  const engine::DrawnLook drawn =
      engine::ResolvePaletteLook(look, own.GetComponent<engine::Renderer>()->EffectiveMaterial()->baseColor, 0);
  EXPECT_EQ(drawn.color, plane.color) << "the obstacle looks like the plane";
  EXPECT_EQ(drawn.pattern, plane.pattern) << "and wears the plane's mark";
  Touch(*paper, own);
  EXPECT_FALSE(own.ActiveSelf());
  EXPECT_FALSE(gm->Dead);
  EXPECT_EQ(gm->Score, 1);

  engine::GameObject& other = Obstacle(OtherColour());
  // The two colours differ in mark as well, so the deadly obstacle can be told apart without its
  // colour.
  EXPECT_NE(engine::ResolvePaletteLook(look, OtherColour(), 0).pattern, plane.pattern);
  Touch(*paper, other);
  EXPECT_TRUE(gm->Dead);
}

}  // namespace
}  // namespace game
