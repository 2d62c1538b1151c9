/*
 * Previews, sells and stores sky backgrounds by overwriting the world's live sky. ChangeSkybox
 * first keeps a copy of the current sky, then CheckSkyboxPrice sets what Buy will charge, so both
 * must run before a purchase. Buy makes the new sky the one a revert returns to, Apply stores the
 * selection, and RevertSkybox copies the kept sky back. The selected number, the bought list and
 * the hidden price tags are loaded from the settings store on start.
 */
#include "game/shop/SkyboxChanger.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/ShopParts.h"
#include "game/core/Seams.h"

namespace game {

using shop::At;
using shop::Contains;
using shop::Show;

// Points at the same material as CurrentSkybox after a preview or a purchase; the two are set
// together so both ways back restore the same sky.
engine::MaterialRef SkyboxChanger::CSkybox;

namespace {

// The world whose sky the class-wide copy restores: the one of the last
// changer that started, so the back key needs no instance.
engine::World* gSkyWorld = nullptr;

}  // namespace

// Null, with an error line, for an index outside the list or an empty slot; callers must test the
// result before using it.
engine::MaterialRef SkyboxChanger::SkyAt(int index) const {
  if (index >= 0 && size_t(index) < Skyboxes.size() && Skyboxes[size_t(index)])
    return Skyboxes[size_t(index)];
  engine::Log::Error("SkyboxChanger: no background " + std::to_string(index));
  return nullptr;
}

// Background 0 counts as owned without being in SkyboxesBought, which is why RefreshFrames gives
// its frame a line of its own.
bool SkyboxChanger::Owned(int index) const {
  return index == 0 || Contains(SkyboxesBought, index);
}

void SkyboxChanger::SetSky(const engine::Material& m) {
  GetWorld().Look().skybox = m;
}

// Later steps override earlier ones, so the order matters: bought or plain, then background 0 as
// bought, then the check mark on the selected one. With 2 bought and selected among four frames,
// they read bought, plain, check, plain.
void SkyboxChanger::RefreshFrames() const {
  for (size_t i = 0; i < BackgroundsOutline.size(); ++i)
    if (engine::Image* frame = BackgroundsOutline[i])
      frame->sprite = Contains(SkyboxesBought, int(i)) ? BoughtBox : Box;
  if (engine::Image* frame = At(BackgroundsOutline, 0)) frame->sprite = BoughtBox;
  if (engine::Image* frame = At(BackgroundsOutline, SkyboxNumber)) frame->sprite = CheckBox;
}

void SkyboxChanger::OnStart() {
  gSkyWorld = &GetWorld();
  const engine::SettingsStore* store = GetWorld().services.settings;
  if (!store) return;
  // Without a stored choice the scene's own sky stays as it is.
  if (store->HasKey(SaveKeys::kSkybox)) {
    SkyboxNumber = store->GetInt(SaveKeys::kSkybox);
    if (engine::MaterialRef sky = SkyAt(SkyboxNumber)) SetSky(*sky);
    // Marks the selection even when no purchase was ever stored; if one was, RefreshFrames below
    // redraws the frames with the bought ones included.
    for (engine::Image* frame : BackgroundsOutline)
      if (frame) frame->sprite = Box;
    if (engine::Image* frame = At(BackgroundsOutline, SkyboxNumber)) frame->sprite = CheckBox;
  }
  if (store->HasKey(SaveKeys::kSkyboxesBought)) {
    const auto stored = PlayerPrefsX::GetIntArray(*store, SaveKeys::kSkyboxesBought);
    SkyboxesBought.assign(stored.begin(), stored.end());
    RefreshFrames();
  }
  if (store->HasKey(SaveKeys::kBackgroundPricesDisabled)) {
    const auto stored = PlayerPrefsX::GetIntArray(*store, SaveKeys::kBackgroundPricesDisabled);
    BackgroundsExternalPricesList.assign(stored.begin(), stored.end());
  }
  // These are price tag slots, one less than the background number. A stored slot the scene does
  // not have is skipped.
  for (int index : BackgroundsExternalPricesList)
    Show(At(ExternalBackgroundsPriceText, index), false);
  // Buy adds to this total and writes it back, so it has to start from the stored value.
  if (GameManager* gm = GameManager::ManagerInstance)
    gm->TotalCrystalsSpent = store->GetInt(SaveKeys::kCrystalsSpent);
}

void SkyboxChanger::OnDestroy() {
  // A changer in another world may have started since and taken the pointer over; only this
  // world's own entry is cleared, so it never outlives the world it names.
  if (gSkyWorld == &GetWorld()) gSkyWorld = nullptr;
  CSkybox.reset();
}

void SkyboxChanger::ChangeSkybox(int Skybox) {
  const engine::MaterialRef sky = SkyAt(Skybox);
  // An unknown background leaves the sky, the cameras and the selection untouched.
  if (!sky) return;
  GameManager* gm = GameManager::ManagerInstance;
  if (CrystalText && gm) CrystalText->SetInt(gm->TotalCrystalsCollected);
  // A copy of the live sky, taken before SetSky overwrites it. Taken afterwards, it would hold the
  // previewed sky and going back would change nothing.
  CurrentSkybox = std::make_shared<engine::Material>(GetWorld().Look().skybox);
  CSkybox = CurrentSkybox;
  SetSky(*sky);
  SkyboxNumber = Skybox;
  Show(MainCam, true);
  Show(UICamera, false);
  if (gm) {
    // Leaves shop mode and sets the tower turning again, so the sky is seen behind the moving
    // game; BackToShop undoes both.
    gm->MarketPlace = false;
    gm->CylinderSpeed = GameManager::kNormalCylinderSpeed;
  }
  // Either the price, its crystal and the buy button show, or the apply button does, never both.
  const bool owned = Owned(Skybox);
  Show(PriceText, !owned);
  Show(Crystal, !owned);
  Show(BuyButton, !owned);
  Show(ApplyButton, owned);
}

void SkyboxChanger::CheckSkyboxPrice(int price) {
  SkyboxPrice = price;
  if (PriceText) PriceText->SetInt(price);
}

void SkyboxChanger::Buy() {
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  // Background 0 is free and has no price tag (its slot would be the one
  // before the first); an owned one is not sold twice.
  if (Owned(SkyboxNumber) || !SkyAt(SkyboxNumber)) {
    engine::Log::Error("SkyboxChanger: background " + std::to_string(SkyboxNumber) +
                       " is not for sale");
    return;
  }
  // A price equal to the balance goes through: 500 crystals buy a 500 sky and leave 0. When funds
  // are short nothing changes but the animation.
  if (SkyboxPrice > gm->TotalCrystalsCollected) {
    if (BuyAnimator) BuyAnimator->Play("InsufficientFundsBackgrounds");
    return;
  }
  // From here on, going back from the preview keeps the bought sky instead of the one seen before
  // it.
  CurrentSkybox = SkyAt(SkyboxNumber);
  CSkybox = CurrentSkybox;
  shop::Spend(*gm, SkyboxPrice);
  if (CrystalText) CrystalText->SetInt(gm->TotalCrystalsCollected);
  if (MarketPlaceCrystalsText) MarketPlaceCrystalsText->SetInt(gm->TotalCrystalsCollected);

  SkyboxesBought.push_back(SkyboxNumber);
  // Tags start at background 1, so buying background 3 hides tag 2. The same slot number is what
  // gets stored and hidden again on the next start.
  Show(At(ExternalBackgroundsPriceText, SkyboxNumber - 1), false);
  BackgroundsExternalPricesList.push_back(SkyboxNumber - 1);
  BackgroundPricesDisabled = BackgroundsExternalPricesList;

  Show(BuyButton, false);
  Show(ApplyButton, true);
  RefreshFrames();
  Show(PriceText, false);
  Show(Crystal, false);

  // The flush comes after all the writes, so it covers the lists, the balance and the selection.
  // Without a store the purchase still holds in memory.
  if (engine::SettingsStore* store = GetWorld().services.settings) {
    PlayerPrefsX::SetIntArray(*store, SaveKeys::kBackgroundPricesDisabled, BackgroundPricesDisabled);
    PlayerPrefsX::SetIntArray(*store, SaveKeys::kSkyboxesBought, SkyboxesBought);
    store->SetInt(SaveKeys::kCrystals, gm->TotalCrystalsCollected);
    store->SetInt(SaveKeys::kCrystalsSpent, gm->TotalCrystalsSpent);
    // A bought sky is stored as the selection at once, so it returns on the next start even if
    // Apply is never pressed.
    store->SetInt(SaveKeys::kSkybox, SkyboxNumber);
    store->Save();
  }
  Seams::Purchased();
  Seams::UnlockAchievement("achievement_uncharted");
}

// Mirror of the switch in ChangeSkybox: shop mode on, tower stopped, shop camera in place of the
// game's.
void SkyboxChanger::BackToShop() {
  if (GameManager* gm = GameManager::ManagerInstance) {
    gm->MarketPlace = true;
    gm->CylinderSpeed = 0;
  }
  Show(MainCam, false);
  Show(UICamera, true);
}

// The sky itself needs no change, since the preview already put it in the world; only the check
// mark and the stored number follow.
void SkyboxChanger::Apply() {
  RefreshFrames();
  if (engine::SettingsStore* store = GetWorld().services.settings) {
    store->SetInt(SaveKeys::kSkybox, SkyboxNumber);
    store->Save();
  }
  BackToShop();
}

void SkyboxChanger::RevertSkybox() {
  if (CurrentSkybox) SetSky(*CurrentSkybox);
  BackToShop();
}

// Restores the sky alone; unlike RevertSkybox it leaves the cameras, the shop flag and the tower
// speed as they are. Does nothing before the first preview or once the world is gone.
void SkyboxChanger::RevertSkyboxStatic() {
  if (CSkybox && gSkyWorld) gSkyWorld->Look().skybox = *CSkybox;
}

void SkyboxChanger::Reflect(engine::Reflector& r) {
  r.Field("Skyboxes", Skyboxes);
  r.Field("BuyButton", BuyButton);
  r.Field("ApplyButton", ApplyButton);
  r.Field("CrystalText", CrystalText);
  r.Field("PriceText", PriceText);
  r.Field("MarketPlaceCrystalsText", MarketPlaceCrystalsText);
  r.Field("BackgroundsOutline", BackgroundsOutline);
  r.Field("Box", Box);
  r.Field("CheckBox", CheckBox);
  r.Field("BoughtBox", BoughtBox);
  r.Field("Crystal", Crystal);
  r.Field("MainCam", MainCam);
  r.Field("UICamera", UICamera);
  r.Field("ExternalBackgroundsPriceText", ExternalBackgroundsPriceText);
  r.Field("CurrentSkybox", CurrentSkybox);
  // Belongs to the class rather than the instance, so it is exposed through a getter.
  r.Value("CSkybox", [] { return engine::ToJson(CSkybox); });
  r.Field("SkyboxNumber", SkyboxNumber);
  r.Field("SkyboxPrice", SkyboxPrice);
  r.Field("SkyboxesBought", SkyboxesBought);
  r.Field("BackgroundsExternalPricesList", BackgroundsExternalPricesList);
  r.Field("BuyAnimator", BuyAnimator);
  r.Field("CameraMain", CameraMain);
  r.Field("CameraUI", CameraUI);
  r.Field("MCanvas", MCanvas);
  r.Field("BackgroundPricesDisabled", BackgroundPricesDisabled);
  r.Op("ChangeSkybox", this, &SkyboxChanger::ChangeSkybox);
  r.Op("CheckSkyboxPrice", this, &SkyboxChanger::CheckSkyboxPrice);
  r.Op("Buy", this, &SkyboxChanger::Buy);
  r.Op("Apply", this, &SkyboxChanger::Apply);
  r.Op("RevertSkybox", this, &SkyboxChanger::RevertSkybox);
  // Bound to the member wrapper, which forwards to the static method under the public name.
  r.Op("RevertSkyboxStatic", this, &SkyboxChanger::RevertFromBackKey);
}

}  // namespace game
