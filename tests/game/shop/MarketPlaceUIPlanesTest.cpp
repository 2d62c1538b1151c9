// The plane list through the real shop screen: offering, buying, choosing and
// flying planes, the panel switch and the shop's back button.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/Physics.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"

namespace game {
namespace {

// Drives the shop's plane list by tapping the scene's own buttons, then checks the result in the
// shop's fields, the game manager's balance and flags, the stored settings and the visible
// objects. Saved state goes into the store or the save files before Launch, and the balance is set
// between Launch and OpenShop. An unowned plane needs two presses, one to offer it and one to buy
// it, while an owned or free plane is chosen on the first. The paper planes share one flying
// object whose mesh is swapped, but plane 5 flies as a separate object, with gm->Switch telling
// the two cases apart.
class MarketPlaceUIPlanesTest : public ShopFixture {
 protected:
  // Read from the price table so the tests hold whatever the prices are; the cast means a negative
  // plane would index far out of range.
  int PriceOf(int plane) const { return Prices().planePrices[size_t(plane)]; }
  // Replaces the stored list of bought planes. Call it before Launch, as these tests do, so that
  // the shop starts with these planes owned. Plane 0 is left out because it is free and never
  // bought.
  void OwnPlanes(std::vector<int32_t> planes) {
    PlayerPrefsX::SetIntArray(store, SaveKeys::kPlanesBought, planes);
  }
  // Looks at the store itself, so a purchase kept only in shop->PlaneList would not pass.
  std::vector<int32_t> StoredArray(std::string_view key) const {
    return PlayerPrefsX::GetIntArray(store, key);
  }
  engine::Renderer* Paper() const { return shop->PlaneObjectRenderer; }
};

TEST_F(MarketPlaceUIPlanesTest, TheFirstPressOffersThePlaneAndTheSecondBuysAndFliesIt) {
  Launch();
  const int price = PriceOf(2);
  // Exactly the price, so the zero balance after the second press shows both that equality is
  // enough and that the plane is charged once.
  SetBalance(price);
  OpenShop();
  Tap("PlaneButton2");
  EXPECT_TRUE(Live("PlaneBuyObject2"));
  EXPECT_TRUE(Live("PlaneBuyButton"));
  EXPECT_FALSE(Live("PlaneCustPanel"));
  EXPECT_EQ(gm->TotalCrystalsCollected, price);
  EXPECT_TRUE(shop->PlaneList.empty());
  EXPECT_TRUE(shop->BuyButtonPUI->interactable);
  EXPECT_TRUE(engine::ColorsEqual(shop->PlanesButtonBackgrounds[2]->color, MarketPlaceUI::kHighlightGrey));

  Tap("PlaneButton2");
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), 0);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystalsSpent), price);
  EXPECT_EQ(shop->PlaneList, std::vector<int>{2});
  EXPECT_EQ(StoredArray(SaveKeys::kPlanesBought), std::vector<int32_t>{2});
  // Price tags are numbered from 0 starting at plane 1, so plane 2's hidden tag is stored as slot
  // 1.
  EXPECT_EQ(StoredArray(SaveKeys::kPricesDisabled), std::vector<int32_t>{1});
  EXPECT_EQ(store.GetInt(SaveKeys::kLastPlaneSelected), 2);
  EXPECT_FALSE(Live("ExternalPlanePriceText2"));
  EXPECT_FALSE(Live("PlaneBuyObject2"));
  EXPECT_FALSE(Live("PlaneBuyButton"));
  // Chosen in the same press: the customisation opens on it and it flies.
  EXPECT_TRUE(Live("PlaneCustPanel"));
  EXPECT_TRUE(Live("Player"));
  EXPECT_FALSE(gm->Switch);
  EXPECT_EQ(Paper()->mesh, shop->PlaneMeshes[2]);
  // The collider has to change along with the visible mesh, or the new plane would still collide
  // in the old one's shape.
  EXPECT_EQ(Any("Player")->GetComponent<engine::MeshCollider>()->mesh, shop->PlaneMeshes[2]);
  EXPECT_EQ(shop->PlanesButtonOutline[2]->sprite, "CheckBox");
  // Plane 0 counts as owned without being in PlaneList: it drops from the chosen frame to the
  // bought one.
  EXPECT_EQ(shop->PlanesButtonOutline[0]->sprite, "BoughtBox");
  EXPECT_EQ(Unlocks("achievement_spread_your_wings"), 1);
  // A new plane flies in colour 0 and texture 0.
  EXPECT_TRUE(engine::ColorsEqual(Paper()->EffectiveMaterial()->baseColor,
                                  gm->Colors[0]->baseColor));
  EXPECT_EQ(Paper()->EffectiveMaterial()->baseMap, nullptr);
}

TEST_F(MarketPlaceUIPlanesTest, OneCrystalShortTheSecondPressIsRefusedWithASound) {
  Launch();
  const int price = PriceOf(3);
  SetBalance(price - 1);
  OpenShop();
  Tap("PlaneButton3");
  EXPECT_FALSE(shop->BuyButtonPUI->interactable);
  // Drops the sounds recorded so far, so that the rejection found below can only come from the
  // second press.
  audio.Take();
  // Buy animators have no entry for the free plane either: plane 3 uses index 2.
  engine::Animator* refusal = shop->BUYAnimators[2];
  Tap("PlaneButton3");
  EXPECT_EQ(refusal->CurrentState(), "InsufficientFunds");
  EXPECT_EQ(refusal->PlayCount(), 1);
  bool rejected = false;
  for (const auto& played : audio.Take()) rejected |= played.clip == "Rejection";
  EXPECT_TRUE(rejected);
  EXPECT_EQ(gm->TotalCrystalsCollected, price - 1);
  EXPECT_TRUE(shop->PlaneList.empty());
  // Checks that the key is absent, not just that the list is empty: a refused purchase writes
  // nothing.
  EXPECT_FALSE(store.HasKey(SaveKeys::kPlanesBought));
  EXPECT_FALSE(store.HasKey(SaveKeys::kLastPlaneSelected));
  EXPECT_TRUE(Live("PlaneBuyObject3"));
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(MarketPlaceUIPlanesTest, TheBuyButtonUnderTheListIsTheSecondPress) {
  Launch();
  SetBalance(PriceOf(1));
  OpenShop();
  Tap("PlaneButton1");
  Tap("PlaneBuyButton");
  EXPECT_EQ(shop->PlaneList, std::vector<int>{1});
  EXPECT_TRUE(Live("PlaneCustPanel"));
}

TEST_F(MarketPlaceUIPlanesTest, TheFifthPlaneIsTheConnoisseursAndTheWrightFlyerTakesOff) {
  // Four bought planes plus plane 5 make the five that the achievement needs; the free plane does
  // not count towards them.
  OwnPlanes({1, 2, 3, 4});
  Launch();
  SetBalance(PriceOf(5));
  OpenShop();
  Tap("PlaneButton5");
  Tap("PlaneButton5");
  // The outer parentheses keep the preprocessor from splitting the braced list into several macro
  // arguments at its commas.
  EXPECT_EQ(shop->PlaneList, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Unlocks("achievement_connoisseur"), 1);
  EXPECT_EQ(Unlocks("achievement_the_first_flight"), 1);
  EXPECT_EQ(Unlocks("achievement_spread_your_wings"), 1);
  EXPECT_TRUE(gm->Switch);
  EXPECT_TRUE(Live("Wright"));
  EXPECT_FALSE(Live("Player"));
  EXPECT_EQ(store.GetInt(SaveKeys::kLastPlaneSelected), 5);
  // Once flying, its collision control has dressed it in the run's colour.
  EXPECT_TRUE(engine::ColorsEqual(shop->WrightInGameRenderer->EffectiveMaterial()->baseColor,
                                  gm->Colors[gm->ColorIndex]->baseColor));
}

TEST_F(MarketPlaceUIPlanesTest, FewerThanFivePlanesAreNoConnoisseurs) {
  // Two owned plus plane 5 makes three, too few for the connoisseur, while the first flight
  // depends on plane 5 alone.
  OwnPlanes({1, 2});
  Launch();
  SetBalance(PriceOf(5));
  OpenShop();
  Tap("PlaneButton5");
  Tap("PlaneButton5");
  EXPECT_EQ(Unlocks("achievement_connoisseur"), 0);
  EXPECT_EQ(Unlocks("achievement_the_first_flight"), 1);
}

TEST_F(MarketPlaceUIPlanesTest, ChoosingAnOwnedPlaneRestoresItsLastColourAndTexture) {
  OwnPlanes({3});
  // Both maps go from plane to index. The colour (2) and the texture (4) differ so that mixing
  // them up would show.
  const DictList last{.LastColorDictionary = {{3, 2}}, .LastTextureDictionary = {{3, 4}}};
  ASSERT_TRUE(SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(),
                                       SaveFiles::kLastColorDictionary, last));
  ASSERT_TRUE(SaveFiles::WriteDictList(platform::OsFileStore::Shared(), folder.string(),
                                       SaveFiles::kLastTextureDictionary, last));
  Launch();
  // With nothing to spend, choosing the plane can only succeed because it is owned.
  SetBalance(0);
  OpenShop();
  Tap("PlaneButton3");  // owned: chosen on its first press
  EXPECT_TRUE(Live("PlaneCustPanel"));
  EXPECT_EQ(store.GetInt(SaveKeys::kLastPlaneSelected), 3);
  EXPECT_EQ(store.GetInt(SaveKeys::kLastColor), 2);
  EXPECT_EQ(store.GetInt(SaveKeys::kLastTexture), 4);
  EXPECT_EQ(shop->PlaneColor, 2);
  const engine::Material* flying = Paper()->EffectiveMaterial();
  EXPECT_TRUE(engine::ColorsEqual(flying->baseColor, gm->Colors[2]->baseColor));
  EXPECT_EQ(flying->baseMap, shop->PlaneTextures[4]);
  EXPECT_EQ(Paper()->mesh, shop->PlaneMeshes[3]);
  const engine::Material* preview = shop->PlaneRenderer->EffectiveMaterial();
  // The preview renderer is separate from the flying plane's and must now point at plane 3's own
  // object in the list.
  EXPECT_EQ(shop->PlaneRenderer, Any("Plane3")->GetComponent<engine::Renderer>());
  EXPECT_EQ(preview->baseMap, shop->PlaneTextures[4]);
  EXPECT_EQ(shop->ColorsButtonOutline[2]->sprite, "CheckBox");
  EXPECT_EQ(shop->TexturesButtonOutline[4]->sprite, "CheckBox");
  EXPECT_EQ(gm->TotalCrystalsCollected, 0);
}

TEST_F(MarketPlaceUIPlanesTest, BackGoesFromCustomisationToTheListAndFromTheListOutOfTheShop) {
  Launch();
  OpenShop();
  EXPECT_TRUE(gm->MarketPlace);
  EXPECT_EQ(gm->CylinderSpeed, 0);
  EXPECT_TRUE(Live("UICamera"));
  EXPECT_FALSE(Live("MainCamera"));
  Tap("PlaneButton0");
  Tap("TextureButton2");
  ASSERT_TRUE(Live("BuyButtonT"));
  Tap("BackButton");
  EXPECT_FALSE(Live("PlaneCustPanel"));
  EXPECT_TRUE(Live("PlanePanel"));
  EXPECT_TRUE(Live("OutlineBox"));
  EXPECT_TRUE(Live("PaperPlanesButton"));
  EXPECT_TRUE(Live("BackgroundsButton"));
  // The panel around this button is already hidden, so its own flag is checked; otherwise it could
  // reappear when the panel next opens.
  EXPECT_FALSE(Any("BuyButtonT")->ActiveSelf());
  EXPECT_TRUE(Live("MarketPlace"));
  EXPECT_TRUE(gm->MarketPlace);

  Tap("BackButton");
  EXPECT_FALSE(Live("MarketPlace"));
  EXPECT_FALSE(Live("UICamera"));
  EXPECT_TRUE(Live("MainCamera"));
  EXPECT_TRUE(Live("MenuPanel"));
  EXPECT_EQ(gm->CylinderSpeed, 10);
  EXPECT_FALSE(gm->MarketPlace);
}

TEST_F(MarketPlaceUIPlanesTest, ThePanelSwitchDisarmsThePurchaseControls) {
  Launch();
  SetBalance(1000);
  OpenShop();
  Tap("PlaneButton0");
  Tap("TextureButton2");
  // Makes sure a price is armed first, since the zero expected after the switch would otherwise
  // prove nothing.
  ASSERT_GT(shop->Price, 0);
  Tap("ColorsButton");
  EXPECT_EQ(shop->Price, 0);
  EXPECT_FALSE(Live("PriceText"));
  for (const char* name : {"BuyButton", "ApplyButton", "BuyButtonT", "ApplyButtonT"})
    EXPECT_FALSE(Any(name)->ActiveSelf()) << name;
  EXPECT_TRUE(shop->BuyButtonCUI->interactable);
  EXPECT_TRUE(Live("ColorsScrollView"));
  EXPECT_FALSE(Live("TexturesScrollView"));
}

TEST_F(MarketPlaceUIPlanesTest, AFirstLookAtAnUnownedPlaneDoesNotLoseTheColourTab) {
  Launch();
  SetBalance(0);
  OpenShop();
  Tap("PlaneButton4");  // offered: the colour tab goes
  EXPECT_FALSE(Any("ColorsButton")->ActiveSelf());
  Tap("PlaneButton0");
  EXPECT_TRUE(Live("ColorsButton"));
}

// Plane 0 is never sold: its price-tag slot would be the one before the first.
TEST_F(MarketPlaceUIPlanesTest, BuyingTheFreeOrAnOwnedPlaneDoesNothing) {
  OwnPlanes({2});
  Launch();
  SetBalance(5000);
  OpenShop();
  for (int plane : {0, 2}) {
    shop->GetPlaneMaterial(plane);
    // A price of 100 against a balance of 5000 rules out lack of funds, so only the ownership
    // check can stop the purchase.
    shop->Price = 100;
    shop->BuyPlane();
    EXPECT_EQ(gm->TotalCrystalsCollected, 5000) << plane;
    EXPECT_EQ(shop->PlaneList, std::vector<int>{2}) << plane;
    EXPECT_TRUE(shop->PlaneExternalPricesList.empty()) << plane;
  }
  EXPECT_TRUE(unlocked.empty());
}

TEST_F(MarketPlaceUIPlanesTest, ARestartShowsTheOwnedAndChosenPlanesAndHidesBoughtPriceTags) {
  OwnPlanes({1, 4});
  // Slots 0 and 3 are the price tags of planes 1 and 4.
  PlayerPrefsX::SetIntArray(store, SaveKeys::kPricesDisabled, std::vector<int32_t>{0, 3});
  store.SetInt(SaveKeys::kLastPlaneSelected, 4);
  Launch();
  OpenShop();
  // Plane 0 is free and plane 1 bought, plane 4 is the stored choice, and planes 2, 3 and 5 are
  // unowned.
  const std::vector<std::string> frames = {"BoughtBox", "BoughtBox", "Box", "Box", "CheckBox", "Box"};
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(shop->PlanesButtonOutline[i]->sprite, frames[i]) << i;
  EXPECT_TRUE(engine::ColorsEqual(shop->PlanesButtonBackgrounds[4]->color, MarketPlaceUI::kHighlightGrey));
  EXPECT_FALSE(Live("ExternalPlanePriceText1"));
  EXPECT_FALSE(Live("ExternalPlanePriceText4"));
  EXPECT_TRUE(Live("ExternalPlanePriceText2"));
  EXPECT_EQ(TextOf("ExternalPlanePriceText2"), std::to_string(PriceOf(2)));
  EXPECT_EQ(shop->OutlineNumber, 4);
  // The plane switch flew the stored choice from the first frame.
  EXPECT_EQ(Paper()->mesh, shop->PlaneMeshes[4]);
}

TEST_F(MarketPlaceUIPlanesTest, BuyButtonToggleLocksThePlaneOnView) {
  Launch();
  OpenShop();
  // Puts plane 3 on view without a tap, because the toggle takes no argument and works on the
  // plane last viewed.
  shop->GetPlaneMaterial(3);
  shop->BuyButtonToggle();
  EXPECT_FALSE(shop->PlaneButtons[3]->interactable);
  EXPECT_TRUE(shop->PlaneButtons[2]->interactable);
}

}  // namespace
}  // namespace game
