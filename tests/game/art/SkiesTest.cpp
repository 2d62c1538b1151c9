#include "game/art/Skies.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

TEST(Skies, TheFirstIsTheGamesOwnSkyAndTheOthersArePaintedImages) {
  engine::Material day;
  day.name = "Sky";
  day.baseColor = engine::Color(0.5f, 0.7f, 0.9f, 1);
  const engine::MaterialRef first = SkyMaterial(0, day);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->baseMap, nullptr);
  EXPECT_TRUE(engine::ColorsEqual(first->baseColor, day.baseColor));
  EXPECT_EQ(SkyMaterial(kSkyCount, day), nullptr);
  EXPECT_EQ(SkyMaterial(-1, day), nullptr);

  std::set<std::vector<uint8_t>> images;
  for (int i = 1; i < kSkyCount; ++i) {
    const engine::MaterialRef sky = SkyMaterial(i, day);
    ASSERT_NE(sky, nullptr) << i;
    ASSERT_NE(sky->baseMap, nullptr) << i;
    EXPECT_TRUE(engine::ColorsEqual(sky->baseColor, engine::Color(1))) << i;
    // Portrait, so it covers a phone screen without much cropping.
    EXPECT_GT(sky->baseMap->height, sky->baseMap->width) << i;
    // Not painted until something needs the pixels: nobody may open the shop.
    EXPECT_TRUE(sky->baseMap->rgba.empty()) << i;
    const std::vector<uint8_t>& pixels = sky->baseMap->Pixels();
    EXPECT_EQ(pixels.size(), size_t(sky->baseMap->width) * size_t(sky->baseMap->height) * 4);
    images.insert(pixels);
    EXPECT_EQ(SkyMaterial(i, day)->baseMap->Pixels(), pixels) << i;
    EXPECT_FALSE(SkyName(i).empty());
  }
  EXPECT_EQ(images.size(), size_t(kSkyCount - 1));
}

// The night skies carry stars: a bright pixel among dark ones near the top.
TEST(Skies, TheStarryNightHasStarsAboveADarkSky) {
  const engine::MaterialRef night = SkyMaterial(2, engine::Material{});
  const engine::Texture& image = *night->baseMap;
  int dark = 0, bright = 0;
  for (int y = image.height / 4; y < image.height / 2; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.Pixels()[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      const int lum = (p[0] + p[1] + p[2]) / 3;
      dark += lum < 60;
      bright += lum > 150;
    }
  EXPECT_GT(dark, bright * 20);
  EXPECT_GT(bright, 10);
}

}  // namespace
}  // namespace game
