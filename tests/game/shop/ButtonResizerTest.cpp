/*
 * Runs each tab operation of ButtonResizer on four fresh buttons and compares their sizes. All
 * buttons start at 1 by 1, a size no operation sets, so an untouched button can be told from a
 * resized one. The table at the end supplies the operation and the sizes expected from it.
 */
#include "game/shop/ButtonResizer.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace game {
namespace {

using engine::Vec2;

struct ResizeCase {
  const char* op;
  void (ButtonResizer::*fn)();
  Vec2 backgrounds, planes, colours, textures;  // (0, 0): left as it was
};

class ButtonResizerTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ButtonResizerTest, EachTabSetsItsSizes) {
  const ResizeCase c = GetParam();
  engine::World world;
  // The world holds the button, so the returned pointer stays good until the test ends.
  auto tab = [&](const char* name) {
    auto& b = world.CreateObject(name).AddComponent<engine::Button>();
    b.sizeDelta = Vec2(1, 1);
    return &b;
  };
  auto& r = world.CreateObject("ButtonResizer").AddComponent<ButtonResizer>();
  r.BackgorundsButton = tab("BackgroundsButton");
  r.PaperPlanesButton = tab("PaperPlanesButton");
  r.ColorsButton = tab("ColorsButton");
  r.TexturesButton = tab("TexturesButton");
  (r.*c.fn)();
  // Turns the table's (0, 0) into the starting size: for Textures, the backgrounds button must
  // still be 1 by 1 while colours become 220 by 40.
  auto expect = [](Vec2 size) { return size == Vec2(0) ? Vec2(1, 1) : size; };
  EXPECT_EQ(r.BackgorundsButton->sizeDelta, expect(c.backgrounds)) << c.op;
  EXPECT_EQ(r.PaperPlanesButton->sizeDelta, Vec2(1, 1)) << c.op;
  EXPECT_EQ(r.ColorsButton->sizeDelta, expect(c.colours)) << c.op;
  EXPECT_EQ(r.TexturesButton->sizeDelta, expect(c.textures)) << c.op;
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, ButtonResizerTest,
    ::testing::Values(
        ResizeCase{"Backgrounds", &ButtonResizer::Backgrounds, {325, 55}, {}, {}, {}},
        ResizeCase{"PaperPlanes", &ButtonResizer::PaperPlanes, {270, 40}, {}, {}, {}},
        ResizeCase{"Textures", &ButtonResizer::Textures, {}, {}, {220, 40}, {325, 55}},
        ResizeCase{"Colors", &ButtonResizer::Colors, {}, {}, {325, 55}, {250, 40}}));

}  // namespace
}  // namespace game
