// The shop's part of the scene: what is there, what points at what, and that
// every button passes its own price from the configuration.
#include "game/scene/ShopScene.h"

#include <gtest/gtest.h>

#include "../shop/ShopFixture.h"
#include "game/player/PlaneSwitch.h"
#include "game/shop/ButtonResizer.h"
#include "game/shop/MarketplaceReminder.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

class ShopSceneTest : public ShopFixture {};

// Checks the shop's pointers against the names of the objects they lead to, so a field wired to a
// neighbouring object is caught by name. It also checks that the tables agree in length.
TEST_F(ShopSceneTest, ObjectsAreNamedAfterTheFieldsThatPointAtThem) {
  Launch();
  OpenShop();
  // Most names equal their field's, but some objects belong to other parts of the scene and keep
  // their own: GameCanvas is "MenuPanel", PlaneObject is "Player" and WrightFlyer is "Wright".
  const std::vector<std::pair<engine::GameObject*, const char*>> fields = {
      {shop->PlaneCustPanel, "PlaneCustPanel"},   {shop->PlanePanel, "PlanePanel"},
      {shop->BuyButton, "BuyButton"},             {shop->ApplyButton, "ApplyButton"},
      {shop->BuyButtonT, "BuyButtonT"},           {shop->ApplyButtonT, "ApplyButtonT"},
      {shop->PlaneBuyButton, "PlaneBuyButton"},   {shop->ColorsButton, "ColorsButton"},
      {shop->TexturesButton, "TexturesButton"},   {shop->PaperPlanesButton, "PaperPlanesButton"},
      {shop->BackgroundsButton, "BackgroundsButton"}, {shop->OutlineBox, "OutlineBox"},
      {shop->ColorsScrollView, "ColorsScrollView"}, {shop->TexturesScrollView, "TexturesScrollView"},
      {shop->ColorViewBuy, "ColorViewBuy"},       {shop->TextureViewBuy, "TextureViewBuy"},
      {shop->UICamera, "UICamera"},               {shop->MainCam, "MainCamera"},
      {shop->GameCanvas, "MenuPanel"},            {shop->PlaneObject, "Player"},
      {shop->WrightFlyer, "Wright"},              {&shop->Object(), "MarketPlace"},
      {&shop->PriceText->Object(), "PriceText"},  {&shop->PlanePriceText->Object(), "PlanePriceText"},
      {&shop->CrystalText->Object(), "MarketPlaceCrystalsText"},
      {sky->Crystal, "Crystal"},                  {&sky->BuyButton->Object(), "SkyboxBuyButton"},
      {&sky->CrystalText->Object(), "CrystalText"}};
  for (const auto& [object, name] : fields) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->Name(), name);
  }
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(shop->PlaneButtons[size_t(n)]->Object().Name(), "PlaneButton" + std::to_string(n));
    EXPECT_EQ(shop->Planes[size_t(n)]->Name(), "Plane" + std::to_string(n));
    EXPECT_EQ(shop->MarketScrollViewPlanes[size_t(n)]->Object().Name(),
              "MarketScrollViewPlane" + std::to_string(n));
    EXPECT_EQ(shop->PlanesButtonOutline[size_t(n)]->Object().Name(),
              "PlaneButtonOutline" + std::to_string(n));
  }
  // Plane 0 has no buy object and no price label, so these tables start at plane 1 and are shifted
  // by one: plane 3 is found at index 2.
  for (int n = 1; n < 6; ++n) {
    EXPECT_EQ(shop->PlaneBuyObjects[size_t(n - 1)]->Name(), "PlaneBuyObject" + std::to_string(n));
    EXPECT_EQ(shop->ExternalPlanePriceText[size_t(n - 1)]->Name(),
              "ExternalPlanePriceText" + std::to_string(n));
  }
  // Every table covers every index a button passes.
  EXPECT_EQ(shop->PlaneColors.size(), gm->Colors.size());
  EXPECT_EQ(shop->MarketColors.size(), shop->PlaneColors.size());
  EXPECT_EQ(shop->ColorsButtonOutline.size(), shop->PlaneColors.size());
  EXPECT_EQ(shop->ColorAnimators.size(), shop->PlaneColors.size());
  EXPECT_EQ(shop->TexturesButtonOutline.size(), shop->PlaneTextures.size());
  EXPECT_EQ(shop->TextureAnimators.size(), shop->PlaneTextures.size());
  EXPECT_EQ(sky->BackgroundsOutline.size(), sky->Skyboxes.size());
  // One fewer than the skyboxes, because the first has no price label, like plane 0 among the
  // planes.
  EXPECT_EQ(sky->ExternalBackgroundsPriceText.size(), sky->Skyboxes.size() - 1);
  EXPECT_EQ(shop->PlaneMeshes.size(), 5u);
}

// Taps each button in turn and reads back the price it set. Expected values come from the
// configuration, so changing a price there needs no change here. Index 0 is skipped in every list.
TEST_F(ShopSceneTest, EveryButtonPassesItsOwnPrice) {
  const ShopConfig prices = Prices();
  Launch();
  SetBalance(0);
  OpenShop();
  for (int n = 1; n < 6; ++n)
    EXPECT_EQ(TextOf("ExternalPlanePriceText" + std::to_string(n)),
              std::to_string(prices.planePrices[size_t(n)]));
  for (int n = 1; n < 6; ++n) {
    Tap("PlaneButton" + std::to_string(n));
    EXPECT_EQ(TextOf("PlanePriceText"), std::to_string(prices.planePrices[size_t(n)])) << n;
  }
  // Going back to plane 0 first means that the colours and textures are looked at on a known
  // plane.
  Tap("PlaneButton0");
  Tap("ColorsButton");
  for (size_t i = 1; i < prices.colorPrices.size(); ++i) {
    Tap("ColorButton" + std::to_string(i));
    // The price is read from the shop's field right after the tap, so a button passing its
    // neighbour's price fails at its own index.
    EXPECT_EQ(shop->Price, prices.colorPrices[i]) << i;
  }
  Tap("TexturesButton");
  for (size_t i = 1; i < prices.texturePrices.size(); ++i) {
    Tap("TextureButton" + std::to_string(i));
    EXPECT_EQ(shop->Price, prices.texturePrices[i]) << i;
  }
  Tap("BackButton");
  Tap("BackgroundsButton");
  for (size_t i = 1; i < prices.skyboxPrices.size(); ++i) {
    Tap("SkyButton" + std::to_string(i));
    EXPECT_EQ(sky->SkyboxPrice, prices.skyboxPrices[i]) << i;
    // Each background is left with the back button before the next one is tapped, so every pass
    // starts from the list.
    Tap("SkyboxBackButton");
  }
}

// Goes to the backgrounds and back again, since a panel or size that is changed only one way would
// show up on the return.
TEST_F(ShopSceneTest, TheTabsSwitchListsAndSizes) {
  Launch();
  OpenShop();
  auto* resizer = world->FindComponent<ButtonResizer>();
  ASSERT_NE(resizer, nullptr);
  Tap("BackgroundsButton");
  EXPECT_TRUE(Live("SkyPanel"));
  EXPECT_FALSE(Live("PlanePanel"));
  EXPECT_EQ(resizer->BackgorundsButton->sizeDelta, ButtonResizer::kBig);
  Tap("PaperPlanesButton");
  EXPECT_FALSE(Live("SkyPanel"));
  EXPECT_TRUE(Live("PlanePanel"));
  // The small size is the backgrounds button's own constant, so the test goes by that and not by a
  // common small size.
  EXPECT_EQ(resizer->BackgorundsButton->sizeDelta, ButtonResizer::kBackgroundsSmall);
}

// "LastTexture" is also the texture last only looked at in the shop: the
// plane flies it from launch on only when the plane owns it, and otherwise
// the texture it wore (the save files' entry in use).
struct LaunchTextureCase {
  const char* name;
  std::vector<int> bought;  // textures plane 0 owns, besides plain paper
  int inUse;                // its entry in use, -1 for none
  // An index into the shop's PlaneTextures, where 0 is plain paper.
  int worn;                 // the texture the flying plane shows
};

class ShopSceneLaunchTextureTest : public ShopFixture,
                                   public ::testing::WithParamInterface<LaunchTextureCase> {};

// Writes the save files and keys first and launches after that, because the choice under test is
// made from what the launch finds.
TEST_P(ShopSceneLaunchTextureTest, OnlyAnOwnedStoredTextureFliesFromLaunchOn) {
  const LaunchTextureCase& c = GetParam();
  DictList record;
  // Key 0 is the plane's number. Empty or negative inputs leave the entry out altogether, which
  // stands for a player who has never bought or worn a texture.
  if (!c.bought.empty()) record.PlaneTextureDictionary[0] = c.bought;
  if (c.inUse >= 0) record.LastTextureDictionary[0] = c.inUse;
  // The same record is passed for both files, and a failed write stops the test before it could
  // check a launch without its data.
  for (std::string_view file : {SaveFiles::kTextureDictionary, SaveFiles::kLastTextureDictionary})
    ASSERT_TRUE(
        SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(), file, record));
  store.SetInt(SaveKeys::kLastTexture, 3);
  // A stored colour beside the texture shows that falling back to another texture does not lose
  // the colour.
  store.SetInt(SaveKeys::kLastColor, 1);
  Launch();
  auto* ps = world->FindComponent<PlaneSwitch>();
  ASSERT_NE(ps, nullptr);
  // The shop is open when the texture is compared, so opening it must not put the merely previewed
  // one on the plane either.
  OpenShop();
  EXPECT_EQ(ps->PlaneRenderer->EffectiveMaterial()->baseMap, shop->PlaneTextures[size_t(c.worn)]);
  EXPECT_TRUE(engine::ColorsEqual(ps->PlaneRenderer->EffectiveMaterial()->baseColor,
                                  gm->Colors[1]->baseColor));
  EXPECT_EQ(store.GetInt(SaveKeys::kLastTexture), 3) << "the key keeps naming the preview";
}

// In the second case texture 3 is owned, so it wins although the entry in use says 2. In the third
// only 2 is owned, so the stored 3 gives way to 2. In the last nothing is owned and there is no
// entry, which leaves plain paper, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopSceneLaunchTextureTest,
    ::testing::Values(LaunchTextureCase{"Bought", {2, 3}, 3, 3},
                      LaunchTextureCase{"BoughtButAnotherInUse", {2, 3}, 2, 3},
                      LaunchTextureCase{"OnlyPreviewedOverABoughtOne", {2}, 2, 2},
                      LaunchTextureCase{"OnlyPreviewedOnPlainPaper", {}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopSceneTest, TheShopButtonOpensTheShopOnThePlaneListWithTheBalanceAndStopsTheRattle) {
  // With two launches already counted, the next is the third, the one on which the shop button
  // rattles; without it there would be no rattle to stop.
  store.SetInt(SaveKeys::kGameStart, 2);
  Launch();
  auto* reminder = world->FindComponent<MarketplaceReminder>();
  ASSERT_NE(reminder, nullptr);
  ASSERT_TRUE(world->RoutineRunning(reminder->Rattle));
  // The balance changes after the launch, so the shop's text is right only if it is filled in when
  // the shop opens.
  SetBalance(321);
  OpenShop();
  EXPECT_EQ(TextOf("MarketPlaceCrystalsText"), "321");
  EXPECT_FALSE(world->RoutineRunning(reminder->Rattle));
  EXPECT_FALSE(Live("MenuPanel"));
  EXPECT_TRUE(Live("PlanePanel"));
  EXPECT_FALSE(Live("PlaneCustPanel"));
  EXPECT_TRUE(gm->MarketPlace);
  // The tower must stand still while the shop is open.
  EXPECT_EQ(gm->CylinderSpeed, 0);
}

}  // namespace
}  // namespace game
