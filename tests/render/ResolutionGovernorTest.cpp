#include <gtest/gtest.h>

#include <string>

#include "render/ResolutionGovernor.h"

namespace render {
namespace {

using G = ResolutionGovernor;

// Feeds frames of one time until `windows` more have been judged; returns
// whether any of them changed the level.
bool Feed(G& g, double ms, int windows) {
  bool changed = false;
  const int until = g.Judged() + windows;
  for (int i = 0; i < 100000 && g.Judged() < until; ++i) changed |= g.Observe(ms);
  return changed;
}

TEST(ResolutionGovernor, SoftwareRenderersAreKnownByName) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
       true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0)", false},
      {"WebKit WebGL", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(G::IsSoftware(c.name), c.software) << c.name;
}

TEST(ResolutionGovernor, FirstChoiceFollowsTheRenderer) {
  G soft;
  soft.Start("llvmpipe (LLVM 15.0.6, 256 bits)", 4);
  EXPECT_TRUE(soft.Software());
  EXPECT_FLOAT_EQ(soft.Level().scale, 0.5f);
  EXPECT_EQ(soft.Level().samples, 0);
  EXPECT_EQ(soft.Describe(),
            "render: scale 0.5, no multisampling (software renderer llvmpipe (LLVM 15.0.6, 256 bits))");

  G gpu;
  gpu.Start("Mesa Intel(R) UHD Graphics 620", 4);
  EXPECT_FLOAT_EQ(gpu.Level().scale, 1.0f);
  EXPECT_EQ(gpu.Level().samples, 4);
  EXPECT_EQ(gpu.Describe(), "render: scale 1, 4x multisampling (Mesa Intel(R) UHD Graphics 620)");

  // Multisampling turned off by the user: full size, none.
  G off;
  off.Start("Mesa Intel(R) UHD Graphics 620", 0);
  EXPECT_FLOAT_EQ(off.Level().scale, 1.0f);
  EXPECT_EQ(off.Level().samples, 0);
  // Fewer samples allowed than the ladder's.
  G two;
  two.Start("Mesa Intel(R) UHD Graphics 620", 2);
  EXPECT_EQ(two.Level().samples, 2);
}

TEST(ResolutionGovernor, SlowFramesStepDownUntilTheBudgetHolds) {
  G g;
  g.Start("Some GPU", 4);
  EXPECT_TRUE(Feed(g, 40, 1));
  EXPECT_EQ(g.LevelIndex(), 1);
  EXPECT_EQ(g.Level().samples, 0);
  EXPECT_TRUE(Feed(g, 40, 1));
  EXPECT_FLOAT_EQ(g.Level().scale, 0.75f);
  // Within the budget: it stays.
  EXPECT_FALSE(Feed(g, 15, 3));
  EXPECT_FLOAT_EQ(g.Level().scale, 0.75f);
  // Never below the last rung.
  Feed(g, 100, 20);
  EXPECT_EQ(g.LevelIndex(), int(G::kLevels.size()) - 1);
  EXPECT_FALSE(Feed(g, 100, 1));
}

TEST(ResolutionGovernor, AFewSlowFramesInAWindowDoNotCount) {
  G g;
  g.Start("Some GPU", 4);
  for (int i = 0; i < 4; ++i) g.Observe(100);  // the warm-up is ignored
  bool changed = false;
  // 4 or 5 slow frames in each window of 60: under the tenth that is judged.
  for (int i = 0; i < G::kWindow * 4; ++i) changed |= g.Observe(i % 15 == 0 ? 60 : 12);
  EXPECT_FALSE(changed);
  EXPECT_EQ(g.LevelIndex(), 0);
  // Stalls longer than a quarter of a second (a hidden page) are not cost.
  const int judged = g.Judged();
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(g.Observe(400));
  EXPECT_EQ(g.Judged(), judged);
  EXPECT_EQ(g.LevelIndex(), 0);
}

TEST(ResolutionGovernor, ASlowDeviceIsJudgedBySecondsNotFrames) {
  G g;
  g.Start("Google SwiftShader", 4);
  // 8 frames a second: the warm-up ends after half a second, a window after one.
  int frames = 0;
  while (!g.Observe(125) && frames < 1000) ++frames;
  EXPECT_LE(frames, 4 + G::kMinWindow);
  EXPECT_FLOAT_EQ(g.Level().scale, 0.35f);
}

TEST(ResolutionGovernor, CheapFramesClimbBackButNotAboveTheStart) {
  G g;
  g.Start("llvmpipe", 4);
  Feed(g, 40, 1);
  EXPECT_FLOAT_EQ(g.Level().scale, 0.35f);
  // Cheap but not for long enough: no step.
  EXPECT_FALSE(Feed(g, 4, G::kCheapWindows - 1));
  EXPECT_TRUE(Feed(g, 4, 1));
  EXPECT_FLOAT_EQ(g.Level().scale, 0.5f);
  // The start is the ceiling for a software renderer.
  EXPECT_FALSE(Feed(g, 4, G::kCheapWindows * 3));
  EXPECT_FLOAT_EQ(g.Level().scale, 0.5f);
}

TEST(ResolutionGovernor, ARungThatFailsAtOnceIsNotTriedAgain) {
  G g;
  g.Start("Some GPU", 4);
  Feed(g, 40, 2);
  ASSERT_EQ(g.LevelIndex(), 2);
  Feed(g, 4, G::kCheapWindows);
  ASSERT_EQ(g.LevelIndex(), 1);
  EXPECT_TRUE(Feed(g, 40, 1));  // too slow right after the step up
  EXPECT_EQ(g.LevelIndex(), 2);
  EXPECT_FALSE(Feed(g, 4, G::kCheapWindows * 3));
  EXPECT_EQ(g.LevelIndex(), 2);
}

TEST(ResolutionGovernor, AFixedScaleHoldsWhateverTheFramesCost) {
  G junk;
  junk.Start("Some GPU", 4);
  junk.Fix(0);  // what atof makes of a word
  EXPECT_TRUE(Feed(junk, 100, 1));
  EXPECT_EQ(junk.LevelIndex(), 1);
  G g;
  g.Start("llvmpipe", 4);
  g.Fix(0.8f);
  EXPECT_FALSE(Feed(g, 100, 5));
  EXPECT_FLOAT_EQ(g.Level().scale, 0.8f);
  EXPECT_NE(g.Describe().find("fixed"), std::string::npos);
  EXPECT_EQ(g.Level().samples, 0);  // the software renderer's, unless fixed too
  g.Fix(7, 4);
  EXPECT_FLOAT_EQ(g.Level().scale, 1.0f);
  EXPECT_EQ(g.Level().samples, 4);
  g.Fix(1, 16);
  EXPECT_EQ(g.Level().samples, 4);  // never above Start's cap
  g.Fix(0.01f);
  EXPECT_FLOAT_EQ(g.Level().scale, 0.25f);
}

}  // namespace
}  // namespace render
