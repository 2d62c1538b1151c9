/*
 * Turns button presses into the shop's visible state by switching scene objects on and off, then
 * telling the resizer which tab is up. Plane choices are passed on to Shop and sky choices to Sky,
 * so no selection is kept here. A sky preview hides this component's own object, and both ways out
 * of it end in BackToScreen. A reference left null just drops its part of the work.
 */
#include "game/shop/ShopTabs.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/UI.h"
#include "game/menus/UINavigation.h"
#include "game/shop/ButtonResizer.h"
#include "game/shop/MarketPlaceUI.h"
#include "game/shop/MarketplaceReminder.h"
#include "game/shop/SkyboxChanger.h"

namespace game {

namespace {

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void ShopTabs::ShowPlanes() {
  Show(PlanePanel, true);
  Show(SkyPanel, false);
  if (Resizer) Resizer->PaperPlanes();
}

void ShopTabs::ShowSkies() {
  Show(PlanePanel, false);
  Show(SkyPanel, true);
  if (Resizer) Resizer->Backgrounds();
}

// List and buy area switch as a pair, so a buy button never stays up beside the other tab's list.
void ShopTabs::ShowColours() {
  Show(ColourList, true);
  Show(ColourBuy, true);
  Show(TextureList, false);
  Show(TextureBuy, false);
  if (Shop) Shop->ColorTexturePanelSwitch();
  if (Resizer) Resizer->Colors();
}

void ShopTabs::ShowTextures() {
  Show(ColourList, false);
  Show(ColourBuy, false);
  Show(TextureList, true);
  Show(TextureBuy, true);
  if (Shop) Shop->ColorTexturePanelSwitch();
  if (Resizer) Resizer->Textures();
}

void ShopTabs::ChoosePlane(int n, int price) {
  if (!Shop) return;
  Shop->GetPlaneMaterial(n);
  // With n = 3 and price = 500, the plane is for sale while 3 is not in PlaneList. A price of 0 is
  // never for sale, whether listed or not.
  const bool forSale =
      price > 0 && std::find(Shop->PlaneList.begin(), Shop->PlaneList.end(), n) == Shop->PlaneList.end();
  Show(Shop->PlaneBuyButton, forSale);
  if (Shop->PlanePriceText) Shop->PlanePriceText->Object().SetActive(forSale);
  Shop->CheckFundsP(price);
  // With the customisation panel already up, the colour view is hidden and the resizer set to
  // textures, so the newly chosen plane does not open on the previous one's colour tab.
  if (Shop->PlaneCustPanel && Shop->PlaneCustPanel->ActiveSelf()) {
    Show(Shop->ColorsScrollView, false);
    Show(Shop->ColorViewBuy, false);
    if (Resizer) Resizer->Textures();
  }
}

void ShopTabs::PreviewSky(int i, int price) {
  Show(&Object(), false);
  Show(SkyPreview, true);
  if (!Sky) return;
  // ChangeSkybox decides whether the price is visible; CheckSkyboxPrice then fills in the number
  // and keeps it for Buy.
  Sky->ChangeSkybox(i);
  Sky->CheckSkyboxPrice(price);
}

void ShopTabs::BackToScreen() {
  Show(SkyPreview, false);
  Show(&Object(), true);
}

void ShopTabs::ApplySky() {
  if (Sky) Sky->Apply();
  BackToScreen();
}

void ShopTabs::LeaveSky() {
  if (Sky) Sky->RevertSkybox();
  BackToScreen();
}

// Resets whatever tab or customisation was left up last time before the navigation brings the
// marketplace in.
void ShopTabs::Open() {
  if (Reminder) Reminder->Pressed();
  if (Shop) {
    Show(Shop->PlaneScrollView, true);
    Show(SkyPanel, false);
    Show(Shop->PlaneCustPanel, false);
    Show(Shop->OutlineBox, true);
    Show(Shop->PaperPlanesButton, true);
    Show(Shop->BackgroundsButton, true);
  }
  if (Resizer) Resizer->PaperPlanes();
  if (Navigation) Navigation->OpenMarketplace();
}

void ShopTabs::Reflect(engine::Reflector& r) {
  r.Field("Shop", Shop);
  r.Field("Resizer", Resizer);
  r.Field("Sky", Sky);
  r.Field("Reminder", Reminder);
  r.Field("PlanePanel", PlanePanel);
  r.Field("SkyPanel", SkyPanel);
  r.Field("ColourList", ColourList);
  r.Field("ColourBuy", ColourBuy);
  r.Field("TextureList", TextureList);
  r.Field("TextureBuy", TextureBuy);
  r.Field("SkyPreview", SkyPreview);
  // BackToScreen has no entry of its own, being reached through ApplySky and LeaveSky.
  r.Op("ShowPlanes", this, &ShopTabs::ShowPlanes);
  r.Op("ShowSkies", this, &ShopTabs::ShowSkies);
  r.Op("ShowColours", this, &ShopTabs::ShowColours);
  r.Op("ShowTextures", this, &ShopTabs::ShowTextures);
  r.Op("ChoosePlane", this, &ShopTabs::ChoosePlane);
  r.Op("PreviewSky", this, &ShopTabs::PreviewSky);
  r.Op("ApplySky", this, &ShopTabs::ApplySky);
  r.Op("LeaveSky", this, &ShopTabs::LeaveSky);
  r.Op("Open", this, &ShopTabs::Open);
}

}  // namespace game
