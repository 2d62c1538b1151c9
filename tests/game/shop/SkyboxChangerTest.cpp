// Backgrounds through the real shop screen and its preview over the game view.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// Drives the backgrounds screen by tapping its buttons and reads the result from the world's
// current look, the store and the frames. Sky numbers run from 0, the free one, and index
// Skyboxes, BackgroundsOutline and the prices alike.
class SkyboxChangerTest : public ShopFixture {
 protected:
  int PriceOf(int sky) const { return Prices().skyboxPrices[size_t(sky)]; }
  // The order matters: Launch builds a new world and GameManager, so a balance set earlier would
  // be lost, and the backgrounds button is reached through the open shop. The assertion ends this
  // helper but not the calling test.
  void OpenSkies(int balance) {
    Launch();
    SetBalance(balance);
    OpenShop();
    Tap("BackgroundsButton");
    ASSERT_TRUE(Live("SkyPanel"));
  }
  // Returns a reference to the live material, which changes with the next preview; a test that
  // needs the earlier sky has to copy it.
  const engine::Material& Sky() { return world->Look().skybox; }
  bool SkyIs(const engine::MaterialRef& m) {
    return Sky().baseMap == m->baseMap && engine::ColorsEqual(Sky().baseColor, m->baseColor);
  }
};

TEST_F(SkyboxChangerTest, TheFreeBackgroundShowsApplyAndNoPriceOnAFreshInstall) {
  // With a balance of 0, showing Apply cannot come from being able to pay.
  OpenSkies(0);
  Tap("SkyButton0");
  EXPECT_TRUE(Live("SkyPreviewPanel"));
  EXPECT_TRUE(Live("SkyboxApplyButton"));
  EXPECT_FALSE(Live("SkyboxBuyButton"));
  EXPECT_FALSE(Live("SkyboxPriceText"));
  EXPECT_FALSE(Live("Crystal"));
}

TEST_F(SkyboxChangerTest, APreviewRunsOnTheGameViewAndBackRestoresTheSkyBefore) {
  OpenSkies(0);
  // A copy, since a reference would follow the preview and make the comparison after Back
  // meaningless.
  const engine::Material before = Sky();
  Tap("SkyButton2");
  EXPECT_TRUE(SkyIs(sky->Skyboxes[2]));
  EXPECT_FALSE(Live("MarketPlace"));
  EXPECT_TRUE(Live("MainCamera"));
  EXPECT_FALSE(Live("UICamera"));
  // The preview leaves shop mode: the flag goes off and the cylinder runs at speed 10 behind the
  // sky. Back sets the flag again and the speed to 0.
  EXPECT_FALSE(gm->MarketPlace);
  EXPECT_EQ(gm->CylinderSpeed, 10);
  EXPECT_TRUE(Live("SkyboxBuyButton"));
  EXPECT_EQ(TextOf("SkyboxPriceText"), std::to_string(PriceOf(2)));
  EXPECT_EQ(sky->SkyboxPrice, PriceOf(2));

  Tap("SkyboxBackButton");
  EXPECT_EQ(Sky().baseMap, before.baseMap);
  EXPECT_TRUE(engine::ColorsEqual(Sky().baseColor, before.baseColor));
  EXPECT_TRUE(Live("MarketPlace"));
  EXPECT_FALSE(Live("SkyPreviewPanel"));
  EXPECT_TRUE(Live("UICamera"));
  EXPECT_TRUE(gm->MarketPlace);
  EXPECT_EQ(gm->CylinderSpeed, 0);
  // Looking at a sky stores no choice.
  EXPECT_FALSE(store.HasKey(SaveKeys::kSkybox));
}

TEST_F(SkyboxChangerTest, ABalanceEqualToThePriceBuysAndBackThenKeepsTheBoughtSky) {
  const int price = PriceOf(4);
  OpenSkies(price);
  Tap("SkyButton4");
  Tap("SkyboxBuyButton");
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystalsSpent), price);
  // Buying already stores the sky as the chosen one, before Apply is tapped.
  EXPECT_EQ(store.GetInt(SaveKeys::kSkybox), 4);
  EXPECT_EQ(PlayerPrefsX::GetIntArray(store, SaveKeys::kSkyboxesBought), std::vector<int32_t>{4});
  // Price tags are numbered without the free sky, so sky 4 has tag 4 - 1 = 3. The two stored lists
  // therefore differ by one.
  EXPECT_EQ(PlayerPrefsX::GetIntArray(store, SaveKeys::kBackgroundPricesDisabled),
            std::vector<int32_t>{3});
  EXPECT_TRUE(Live("SkyboxApplyButton"));
  EXPECT_FALSE(Live("SkyboxBuyButton"));
  EXPECT_FALSE(Live("SkyboxPriceText"));
  EXPECT_FALSE(Live("Crystal"));
  EXPECT_EQ(TextOf("CrystalText"), "0");
  EXPECT_EQ(Unlocks("achievement_uncharted"), 1);
  EXPECT_EQ(sky->BackgroundsOutline[4]->sprite, "CheckBox");
  // Back would normally restore the sky from before the preview; after a purchase it keeps the new
  // one.
  Tap("SkyboxBackButton");
  EXPECT_TRUE(SkyIs(sky->Skyboxes[4]));
  EXPECT_FALSE(Live("ExternalBackgroundsPriceText4"));
  EXPECT_EQ(TextOf("MarketPlaceCrystalsText"), "0");
}

TEST_F(SkyboxChangerTest, OneCrystalShortIsRefusedAndChangesNothing) {
  const int price = PriceOf(1);
  // One below the price is the nearest refusal; the test above covers the exact price.
  OpenSkies(price - 1);
  Tap("SkyButton1");
  Tap("SkyboxBuyButton");
  EXPECT_EQ(sky->BuyAnimator->CurrentState(), "InsufficientFundsBackgrounds");
  EXPECT_EQ(gm->TotalCrystalsCollected, price - 1);
  EXPECT_TRUE(sky->SkyboxesBought.empty());
  EXPECT_FALSE(store.HasKey(SaveKeys::kSkyboxesBought));
  EXPECT_TRUE(Live("SkyboxBuyButton"));
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(SkyboxChangerTest, ApplyKeepsThePreviewedSkyAndStoresIt) {
  // Stored before OpenSkies, because Launch reads the owned skies. The balance is 0, so applying
  // an owned sky has to be free.
  PlayerPrefsX::SetIntArray(store, SaveKeys::kSkyboxesBought, std::vector<int32_t>{3});
  OpenSkies(0);
  Tap("SkyButton3");
  ASSERT_TRUE(Live("SkyboxApplyButton"));
  Tap("SkyboxApplyButton");
  EXPECT_TRUE(SkyIs(sky->Skyboxes[3]));
  EXPECT_EQ(store.GetInt(SaveKeys::kSkybox), 3);
  EXPECT_TRUE(gm->MarketPlace);
  EXPECT_TRUE(Live("MarketPlace"));
  EXPECT_EQ(sky->BackgroundsOutline[3]->sprite, "CheckBox");
}

TEST_F(SkyboxChangerTest, ARestartRestoresTheStoredSkyAndTheOwnedFrames) {
  PlayerPrefsX::SetIntArray(store, SaveKeys::kSkyboxesBought, std::vector<int32_t>{2, 5});
  // Tags 1 and 4 belong to skies 2 and 5, so price texts 2 and 5 are hidden and 3 still shows.
  PlayerPrefsX::SetIntArray(store, SaveKeys::kBackgroundPricesDisabled, std::vector<int32_t>{1, 4});
  store.SetInt(SaveKeys::kSkybox, 5);
  Launch();
  EXPECT_TRUE(SkyIs(sky->Skyboxes[5]));
  // Sky 2 is owned but not in use, and its frame stays a plain "Box".
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(sky->BackgroundsOutline[i]->sprite, i == 5 ? "CheckBox" : "Box") << i;
  // The shop is closed after Launch, so these objects are looked up with Any and asked for their
  // own active flag; Live would miss them all.
  EXPECT_FALSE(Any("ExternalBackgroundsPriceText2")->ActiveSelf());
  EXPECT_FALSE(Any("ExternalBackgroundsPriceText5")->ActiveSelf());
  EXPECT_TRUE(Any("ExternalBackgroundsPriceText3")->ActiveSelf());
}

// The frames' tick (drawn on the owned and the selected frame) marks the sky
// in use and no other: Day's went on showing after another was bought and
// applied, as if Day were still flying.
TEST_F(SkyboxChangerTest, TheTickMarksTheSkyInUse) {
  // Returns the numbers of all marked frames, so comparing with a one-element list catches a
  // second tick as well as a missing one. It reads sky at call time and so follows the new scene
  // after a relaunch.
  const auto ticked = [&] {
    std::vector<int> out;
    for (size_t i = 0; i < sky->BackgroundsOutline.size(); ++i) {
      const std::string& s = sky->BackgroundsOutline[i]->sprite;
      if (s == "BoughtBox" || s == "CheckBox") out.push_back(int(i));
    }
    return out;
  };
  OpenSkies(100000);
  EXPECT_EQ(ticked(), std::vector<int>{0}) << "a fresh install flies Day";
  Tap("SkyButton4");
  Tap("SkyboxBuyButton");
  Tap("SkyboxApplyButton");
  EXPECT_EQ(ticked(), std::vector<int>{4});
  Tap("SkyButton2");  // a look, and back
  Tap("SkyboxBackButton");
  EXPECT_EQ(ticked(), std::vector<int>{4});
  Tap("SkyButton0");
  Tap("SkyboxApplyButton");
  EXPECT_EQ(ticked(), std::vector<int>{0});
  EXPECT_FALSE(Any("ExternalBackgroundsPriceText4")->ActiveSelf()) << "sky 4 shows as owned";
  // The new world knows the choice from the store alone, so this checks that applying the free sky
  // was saved over sky 4.
  Launch();
  EXPECT_EQ(ticked(), std::vector<int>{0});
}

TEST_F(SkyboxChangerTest, BigSpendingCountsBackgroundsToo) {
  // Leaves the total exactly one purchase short: with price p, 10000 - p plus p gives 10000, which
  // must already unlock the achievement. It is set before OpenSkies so that Launch loads it.
  store.SetInt(SaveKeys::kCrystalsSpent, 10000 - PriceOf(1));
  OpenSkies(100000);
  Tap("SkyButton1");
  Tap("SkyboxBuyButton");
  EXPECT_EQ(Unlocks("achievement_big_spender"), 1);
  EXPECT_EQ(gm->TotalCrystalsSpent, 10000);
}

// Background 0 is free: its price-tag slot would be the one before the first.
TEST_F(SkyboxChangerTest, BuyingTheFreeOrAnOwnedBackgroundDoesNothing) {
  PlayerPrefsX::SetIntArray(store, SaveKeys::kSkyboxesBought, std::vector<int32_t>{2});
  OpenSkies(5000);
  for (int background : {0, 2}) {
    // Calls the component directly, as the Buy button is not on show for these skies. A price of
    // 100 against 5000 rules out lack of crystals as the reason for the refusal.
    sky->ChangeSkybox(background);
    sky->CheckSkyboxPrice(100);
    sky->Buy();
    EXPECT_EQ(gm->TotalCrystalsCollected, 5000) << background;
    EXPECT_EQ(sky->SkyboxesBought, std::vector<int>{2}) << background;
    EXPECT_TRUE(sky->BackgroundsExternalPricesList.empty()) << background;
  }
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(SkyboxChangerTest, TheBackKeysRevertNeedsNoInstance) {
  OpenSkies(0);
  const engine::Material before = Sky();
  Tap("SkyButton1");
  ASSERT_TRUE(SkyIs(sky->Skyboxes[1]));
  // Puts back the sky and nothing more: the shop flag stays off, so leaving the preview is up to
  // the caller.
  SkyboxChanger::RevertSkyboxStatic();
  EXPECT_EQ(Sky().baseMap, before.baseMap);
  EXPECT_FALSE(gm->MarketPlace);  // nothing else changes
}

}  // namespace
}  // namespace game
