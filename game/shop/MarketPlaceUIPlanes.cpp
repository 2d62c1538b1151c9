// The shop's plane list: choosing the plane that flies, offering and buying
// planes 1 to 5, the switch between the colour and texture views, and the
// shop's back button.

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/ShopParts.h"
#include "game/core/Seams.h"

namespace game {

using shop::At;
using shop::Contains;
using shop::Entry;
using shop::Show;
using shop::Shown;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr int kConnoisseurPlanes = 5;

}  // namespace

// What choosing a plane does, for the free plane and every owned one.
void MarketPlaceUI::SelectPlane() {
  // Reads PlaneNumber, which must already be the plane being chosen, and also needs PlaneRenderer
  // to be that plane's preview renderer, because the colour and texture below go to it.
  const int n = PlaneNumber;
  GameManager* gm = GameManager::ManagerInstance;
  const bool wright = n == kWrightPlane;
  // Exactly one of the two flying models is shown, and the manager's Switch flag always agrees
  // with the one that is.
  Show(WrightFlyer, wright);
  Show(PlaneObject, !wright);
  if (gm) gm->Switch = wright;

  Show(PlaneBuyButton, false);
  Show(PlanePriceText, false);
  Show(TexturesButton, true);
  // The colour tab comes back too: a first look at an unowned plane hid it,
  // and nothing else would ever show it again.
  Show(ColorsButton, true);
  Show(PriceText, false);
  Show(TexturesScrollView, true);
  Show(TextureViewBuy, true);

  // Plane 5 has its own model, so only the paper planes swap shapes. Mesh and collider take the
  // same entry to keep collisions matching what is seen: plane 2 puts PlaneMeshes[2] in both.
  if (!wright && n >= 0 && size_t(n) < PlaneMeshes.size()) {
    if (PlaneMesh) PlaneMesh->mesh = PlaneMeshes[size_t(n)];
    if (PlaneCollider) PlaneCollider->mesh = PlaneMeshes[size_t(n)];
  }

  // Every background goes back to white first, so the previous choice or an offer's highlight does
  // not stay grey beside the new one.
  for (engine::Image* background : PlanesButtonBackgrounds)
    if (background) background->color = kWhite;
  if (engine::Image* background = At(PlanesButtonBackgrounds, n))
    background->color = kHighlightGrey;
  for (engine::GameObject* panel : PlaneBuyObjects) Show(panel, false);
  RefreshPlaneFrames(n);

  Show(PlaneCustomPanel, true);
  Show(OutlineBox, false);
  Show(PaperPlanesButton, false);
  Show(BackgroundsButton, false);
  Show(PlaneScrollView, false);

  // Each plane remembers its own last colour and texture, so switching planes brings back that
  // plane's look and not the one just worn.
  const int c = Entry(LastColorDictionary, n);
  const int t = Entry(LastTextureDictionary, n);
  PlaneColor = c;
  RefreshFrames(ColorsButtonOutline, PlaneColorDictionary, c);
  RefreshFrames(TexturesButtonOutline, PlaneTextureDictionary, t);

  // The flying model and the preview get the same pair, so the shop shows what will fly.
  const engine::Material* colour = ColourAt(c);
  SetColour(InGameRenderer(), colour);
  SetTexture(InGameRenderer(), t);
  SetColour(PlaneRenderer, colour);
  SetTexture(PlaneRenderer, t);

  // The three keys describe one choice together and are flushed once, after the last of them.
  StoreInt(SaveKeys::kLastPlaneSelected, n);
  StoreInt(SaveKeys::kLastColor, c);
  StoreInt(SaveKeys::kLastTexture, t);
  Flush();
}

// Price 0 selects at once. Otherwise the first press opens the plane's offer panel and a second
// press, while it is open, buys. With a balance of 300, a plane at 500 is offered, then rejected
// on the second press; at 300 it is sold.
void MarketPlaceUI::CheckFundsP(int price) {
  const int n = PlaneNumber;
  GameManager* gm = GameManager::ManagerInstance;
  const int balance = gm ? gm->TotalCrystalsCollected : 0;
  if (PlanePriceText) PlanePriceText->SetInt(price);

  if (price == 0) {
    SelectPlane();
  } else {
    engine::GameObject* offer = At(PlaneBuyObjects, n - 1);
    if (Shown(offer)) {
      if (price > balance) {
        if (engine::Animator* a = At(BUYAnimators, n - 1)) a->Play("InsufficientFunds");
        if (SFXSource) SFXSource->PlayOneShot(Rejection);
      } else {
        // BuyPlane charges the Price member, not this argument, so it has to be set before the
        // call.
        Price = price;
        BuyPlane();
      }
    } else {
      Show(ColorsButton, false);
      Show(TexturesButton, true);
      Show(PriceText, true);
      Show(TexturesScrollView, true);
      Show(TextureViewBuy, true);
      // Opening one offer closes the others, so a later press can only buy the plane whose panel
      // is open.
      for (engine::Image* background : PlanesButtonBackgrounds)
        if (background) background->color = kWhite;
      for (engine::GameObject* panel : PlaneBuyObjects) Show(panel, false);
      Show(offer, true);
      if (engine::Image* background = At(PlanesButtonBackgrounds, n))
        background->color = kHighlightGrey;
      // Two backgrounds may be grey here: the plane being looked at and the one still flying,
      // since an offer does not change the stored selection. Without a store, plane 0 counts as
      // flying.
      const engine::SettingsStore* store = GetWorld().services.settings;
      const int flying = store ? store->GetInt(SaveKeys::kLastPlaneSelected) : 0;
      if (engine::Image* background = At(PlanesButtonBackgrounds, flying))
        background->color = kHighlightGrey;
    }
    // True for a plane owned before this press and for one BuyPlane has just added, so a
    // successful purchase also selects the plane and closes its offer.
    if (Contains(PlaneList, n)) SelectPlane();
  }

  // Price changes only when the balance covers it; an unaffordable plane leaves the old value and
  // a disabled button.
  if (Shown(PlaneBuyButton) && BuyButtonPUI) {
    const bool affordable = price <= balance;
    BuyButtonPUI->interactable = affordable;
    if (affordable) Price = price;
  }
}

void MarketPlaceUI::BuyPlane() {
  const int n = PlaneNumber;
  GameManager* gm = GameManager::ManagerInstance;
  // Plane 0 is free and has no price tag to hide (its slot would be the one
  // before the first); a plane already owned is not sold twice.
  if (n < 1 || n > kWrightPlane || Contains(PlaneList, n)) {
    engine::Log::Error("MarketPlaceUI: plane " + std::to_string(n) + " is not for sale");
    return;
  }
  if (!gm) return;
  // Charged only after the checks above, so a refused call leaves the balance and the lists alone.
  Spend(Price);

  PlaneList.push_back(n);
  PlanesBought = PlaneList;
  Show(At(ExternalPlanePriceText, n - 1), false);
  // This list holds price tag slots, not plane numbers: buying plane 3 adds 3 to PlaneList and 2
  // here.
  PlaneExternalPricesList.push_back(n - 1);
  PricesDisabled = PlaneExternalPricesList;
  Seams::UnlockAchievement("achievement_spread_your_wings");

  engine::SettingsStore* store = GetWorld().services.settings;
  const bool wright = n == kWrightPlane;
  Show(WrightFlyer, wright);
  Show(PlaneObject, !wright);
  gm->Switch = wright;
  // A new plane starts in colour 0. When CheckFundsP made the purchase, SelectPlane follows and
  // applies the plane's remembered entries.
  const engine::Material* first = ColourAt(0);
  if (wright) {
    SetColour(WrightInGameRenderer, first);
  } else {
    if (size_t(n) < PlaneMeshes.size()) {
      if (PlaneMesh) PlaneMesh->mesh = PlaneMeshes[size_t(n)];
      if (PlaneCollider) PlaneCollider->mesh = PlaneMeshes[size_t(n)];
    }
    SetColour(PlaneObjectRenderer, first);
  }
  StoreInt(SaveKeys::kLastPlaneSelected, n);
  // SetIntArray does not flush, so both arrays rely on the Flush further down.
  if (store) {
    PlayerPrefsX::SetIntArray(*store, SaveKeys::kPlanesBought, PlanesBought);
    PlayerPrefsX::SetIntArray(*store, SaveKeys::kPricesDisabled, PricesDisabled);
  }
  ShowBalance();
  Flush();
  Seams::Purchased();
  if (wright) Seams::UnlockAchievement("achievement_the_first_flight");
  // Tested after the new plane was added, so the purchase that brings the list to five entries
  // already counts.
  if (PlanesBought.size() >= size_t(kConnoisseurPlanes)) Seams::UnlockAchievement("achievement_connoisseur");
}

void MarketPlaceUI::BuyButtonToggle() {
  if (engine::Button* button = At(PlaneButtons, PlaneNumber)) button->interactable = false;
}

void MarketPlaceUI::ColorTexturePanelSwitch() {
  // Clears the price armed for the other view, so it cannot carry over to an item there.
  Price = 0;
  Show(PriceText, false);
  // Drops a colour or texture that was only being tried and returns to the plane's last one. Using
  // find avoids creating an entry; a plane without one keeps the current number.
  if (const auto c = LastColorDictionary.find(PlaneNumber); c != LastColorDictionary.end())
    PlaneColor = c->second;
  if (const auto t = LastTextureDictionary.find(PlaneNumber); t != LastTextureDictionary.end())
    PlaneTexture = t->second;
  Show(BuyButton, false);
  Show(ApplyButton, false);
  Show(BuyButtonT, false);
  Show(ApplyButtonT, false);
  if (BuyButtonCUI) BuyButtonCUI->interactable = true;
  if (BuyButtonTUI) BuyButtonTUI->interactable = true;
}

void MarketPlaceUI::Back() {
  // Back has two levels: with the customisation panel open it returns to the plane list and stops;
  // otherwise it closes the shop and hands the view back to the game.
  if (Shown(PlaneCustPanel)) {
    Show(OutlineBox, true);
    Show(PaperPlanesButton, true);
    Show(BackgroundsButton, true);
    Show(PlaneCustPanel, false);
    Show(PlanePanel, true);
    Show(BuyButton, false);
    Show(ApplyButton, false);
    Show(BuyButtonT, false);
    Show(ApplyButtonT, false);
    return;
  }
  Show(&Object(), false);
  Show(UICamera, false);
  Show(MainCam, true);
  GameManager* gm = GameManager::ManagerInstance;
  if (gm) gm->CylinderSpeed = GameManager::kNormalCylinderSpeed;
  Show(GameCanvas, true);
  if (gm) gm->MarketPlace = false;
}

}  // namespace game
