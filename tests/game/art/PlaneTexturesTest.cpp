#include "game/art/PlaneTextures.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

TEST(PlaneTextures, PlainIsNoImageAndEveryOtherIndexHasItsOwnPattern) {
  EXPECT_EQ(PlaneTexture(0), nullptr);
  EXPECT_EQ(PlaneTexture(-1), nullptr);
  EXPECT_EQ(PlaneTexture(kPlaneTextureCount), nullptr);
  std::set<std::vector<uint8_t>> patterns;
  std::set<std::string_view> names;
  for (int i = 1; i < kPlaneTextureCount; ++i) {
    const engine::TextureRef t = PlaneTexture(i);
    ASSERT_NE(t, nullptr) << i;
    const std::vector<uint8_t>& rgba = t->Pixels();
    EXPECT_EQ(rgba.size(), size_t(t->width) * size_t(t->height) * 4) << i;
    patterns.insert(rgba);
    names.insert(PlaneTextureName(i));
    // Light marks on white: the plane's colour is darkened at most to half.
    uint8_t darkest = 255;
    for (size_t p = 0; p < rgba.size(); p += 4) darkest = std::min(darkest, rgba[p]);
    EXPECT_GE(darkest, 128) << i;
    EXPECT_LT(darkest, 200) << i;  // and it does mark
    EXPECT_EQ(PlaneTexture(i)->Pixels(), rgba) << i;  // the same every time
  }
  EXPECT_EQ(patterns.size(), size_t(kPlaneTextureCount - 1));
  EXPECT_EQ(names.size(), size_t(kPlaneTextureCount - 1));
  EXPECT_EQ(PlaneTextureName(0), "Plain");
}

}  // namespace
}  // namespace game
