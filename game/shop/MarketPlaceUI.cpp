// The shop's start-up and its colour and texture operations. The plane list,
// the panel switches and the back button are in MarketPlaceUIPlanes.cpp.
//
// Indices come from buttons and from the save files. One that the scene's
// tables do not cover is logged and skipped rather than trusted, so a damaged
// file or a miswired button never reads past a table.

#include "game/shop/MarketPlaceUI.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveFiles.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/ShopParts.h"
#include "game/core/Seams.h"

namespace game {

using shop::At;
using shop::Bought;
using shop::Contains;
using shop::Entry;
using shop::Owned;
using shop::Show;
using shop::Shown;

// ---- helpers ----

engine::Renderer* MarketPlaceUI::InGameRenderer() const {
  // The Wright plane has a renderer of its own in the game; the other planes share one, so the
  // answer depends on PlaneNumber being set first.
  return PlaneNumber == kWrightPlane ? WrightInGameRenderer : PlaneObjectRenderer;
}

// Gives the model of the current plane in the shop's list. Callers pass the result straight to
// SetColour or SetTexture, which both skip a null renderer.
engine::Renderer* MarketPlaceUI::ListModel() const {
  return At(MarketScrollViewPlanes, PlaneNumber);
}

// The sign is tested before the cast, since -1 as a size_t would be a huge index. An empty slot
// counts as missing too, so a non-null result can be used without another check.
const engine::Material* MarketPlaceUI::ColourAt(int index) const {
  if (index >= 0 && size_t(index) < PlaneColors.size() && PlaneColors[size_t(index)])
    return PlaneColors[size_t(index)].get();
  engine::Log::Error("MarketPlaceUI: no plane colour " + std::to_string(index));
  return nullptr;
}

// The list models take their colours from a table of their own, under the same index as
// PlaneColors. A colour therefore needs an entry in both tables to show on the flying plane and in
// the list.
const engine::Material* MarketPlaceUI::MarketColourAt(int index) const {
  if (index >= 0 && size_t(index) < MarketColors.size() && MarketColors[size_t(index)])
    return MarketColors[size_t(index)].get();
  engine::Log::Error("MarketPlaceUI: no list colour " + std::to_string(index));
  return nullptr;
}

// On failure `out` keeps what it held, so callers must test the result before using it.
bool MarketPlaceUI::TextureAt(int index, engine::TextureRef& out) const {
  if (index >= 0 && size_t(index) < PlaneTextures.size()) {
    out = PlaneTextures[size_t(index)];
    return true;
  }
  // Said once: the shop looks at the same entry for every model it dresses.
  if (index != badTextureLogged_) engine::Log::Error("MarketPlaceUI: no plane texture " + std::to_string(index));
  // Only the latest bad index is remembered: asking for 40, 40, 41, 40 logs 40, 41 and 40 again.
  badTextureLogged_ = index;
  return false;
}

// Sets the renderer's whole material, while SetTexture changes one texture inside the material it
// holds. Callers that need both therefore set the colour first and the texture after it.
void MarketPlaceUI::SetColour(engine::Renderer* r, const engine::Material* m) const {
  if (r && m) r->SetMaterial(*m);
}

void MarketPlaceUI::SetTexture(engine::Renderer* r, int index) const {
  engine::TextureRef t;
  if (r && TextureAt(index, t)) r->GetMaterial().SetTexture("_BaseMap", t);
}

// Paints in passes where the later one wins: all frames plain, then the bought ones, then entry 0,
// which counts as bought for every plane, then the selected one. With 2 and 5 bought and 5
// selected, frames 0 and 2 show as bought, 5 as checked and the rest as plain.
void MarketPlaceUI::RefreshFrames(const std::vector<engine::Image*>& outlines,
                                  const std::map<int, std::vector<int>>& bought,
                                  int selected) const {
  for (engine::Image* frame : outlines)
    if (frame) frame->sprite = ColorBox;
  for (int index : Bought(bought, PlaneNumber))
    if (engine::Image* frame = At(outlines, index)) frame->sprite = BoughtBoxCustomisation;
  if (engine::Image* frame = At(outlines, 0)) frame->sprite = BoughtBoxCustomisation;
  if (engine::Image* frame = At(outlines, selected)) frame->sprite = ColorCheckBox;
}

// The same layering for the plane buttons, with ownership read from PlaneList. The check mark goes
// on last because the selected plane is normally a bought one and would otherwise keep the bought
// frame.
void MarketPlaceUI::RefreshPlaneFrames(int selected) const {
  for (size_t i = 0; i < PlanesButtonOutline.size(); ++i)
    if (engine::Image* frame = PlanesButtonOutline[i])
      frame->sprite = Contains(PlaneList, int(i)) ? BoughtBoxPlanes : Box;
  if (engine::Image* frame = At(PlanesButtonOutline, 0)) frame->sprite = BoughtBoxPlanes;
  if (engine::Image* frame = At(PlanesButtonOutline, selected)) frame->sprite = CheckBox;
}

// Every animator goes back to its default first, the chosen one included, so its flag has to be
// cleared after the loop. This leaves at most one box out of the default state.
void MarketPlaceUI::PlayFade(const std::vector<engine::Animator*>& animators, int index) const {
  for (engine::Animator* a : animators)
    if (a) a->SetBool("Default", true);
  if (engine::Animator* a = At(animators, index)) {
    a->SetBool("Default", false);
    a->Play("ColorBoxFade");
  }
}

// Takes the price from the manager's totals, then copies both totals to the settings store. The
// caller has to call Flush afterwards to have them saved, and must have checked the funds before.
void MarketPlaceUI::Spend(int price) {
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  shop::Spend(*gm, price);
  StoreInt(SaveKeys::kCrystalsSpent, gm->TotalCrystalsSpent);
  StoreInt(SaveKeys::kCrystals, gm->TotalCrystalsCollected);
}

void MarketPlaceUI::ShowBalance() const {
  if (CrystalText && GameManager::ManagerInstance)
    CrystalText->SetInt(GameManager::ManagerInstance->TotalCrystalsCollected);
}

// Sets the value without saving the store, so several values can be set and then saved together by
// one Flush. Without a settings store the value is dropped silently.
void MarketPlaceUI::StoreInt(std::string_view key, int value) const {
  if (engine::SettingsStore* store = GetWorld().services.settings) store->SetInt(key, value);
}

void MarketPlaceUI::Flush() const {
  if (engine::SettingsStore* store = GetWorld().services.settings) store->Save();
}

// Reads the one texture number shared by all planes, and gives 0 when there is no store.
// TempPlaneNumber tells which plane the number was last set for.
int MarketPlaceUI::StoredLastTexture() const {
  const engine::SettingsStore* store = GetWorld().services.settings;
  return store ? store->GetInt(SaveKeys::kLastTexture) : 0;
}

// "LastTexture" may be a texture only previewed; the plane that flies wears it
// only when the plane owns it, and otherwise the texture in use.
int MarketPlaceUI::WornTexture() const {
  const int last = StoredLastTexture();
  return Owned(PlaneTextureDictionary, PlaneNumber, last) ? last
                                                         : Entry(LastTextureDictionary, PlaneNumber);
}

// A purchase writes one record into both files, so the pair is identical
// after it; an apply rewrites only the file of the entry in use. Either file
// holds both maps, so each can stand in for its twin when that is damaged.
void MarketPlaceUI::WriteColourFiles(bool both) const {
  // Only the two colour maps are filled in; the texture maps of the record stay empty, as textures
  // have files of their own.
  DictList record;
  record.PlaneColorDictionary = PlaneColorDictionary;
  record.LastColorDictionary = LastColorDictionary;
  // An empty first name tells WriteFiles to leave the bought file alone.
  WriteFiles(both ? SaveFiles::kColorDictionary : std::string_view(),
             SaveFiles::kLastColorDictionary, record);
}

void MarketPlaceUI::WriteTextureFiles(bool both) const {
  DictList record;
  record.PlaneTextureDictionary = PlaneTextureDictionary;
  record.LastTextureDictionary = LastTextureDictionary;
  WriteFiles(both ? SaveFiles::kTextureDictionary : std::string_view(),
             SaveFiles::kLastTextureDictionary, record);
}

bool MarketPlaceUI::WriteFiles(std::string_view boughtFile, std::string_view lastFile,
                               const DictList& record) const {
  const engine::Services& services = GetWorld().services;
  // With no file store or data folder there is nothing to write, and that counts as success.
  if (!services.files || services.dataFolder.empty()) return true;
  bool written = true;
  if (!boughtFile.empty())
    written = SaveFiles::WriteDictList(*services.files, services.dataFolder, boughtFile, record);
  // The write stands before the && on purpose: the last-entry file is still written when the
  // bought file failed, and the result is true only if both worked.
  return SaveFiles::WriteDictList(*services.files, services.dataFolder, lastFile, record) && written;
}

// Tries the purchase on disk before the shop's own maps change. It works on copies, so after a
// false result the maps in memory are as they were, and after true the caller must make the same
// change to them.
bool MarketPlaceUI::KeepPurchase(bool colour, int entry) const {
  DictList before;
  if (colour) {
    before.PlaneColorDictionary = PlaneColorDictionary;
    before.LastColorDictionary = LastColorDictionary;
  } else {
    before.PlaneTextureDictionary = PlaneTextureDictionary;
    before.LastTextureDictionary = LastTextureDictionary;
  }
  // In the copy, indexing by PlaneNumber creates the list if this is the plane's first purchase,
  // and the new entry also becomes the one in use.
  DictList after = before;
  (colour ? after.PlaneColorDictionary : after.PlaneTextureDictionary)[PlaneNumber].push_back(entry);
  (colour ? after.LastColorDictionary : after.LastTextureDictionary)[PlaneNumber] = entry;
  const std::string_view bought = colour ? SaveFiles::kColorDictionary : SaveFiles::kTextureDictionary;
  const std::string_view last = colour ? SaveFiles::kLastColorDictionary : SaveFiles::kLastTextureDictionary;
  const engine::Services& services = GetWorld().services;
  // Without a place to save, the purchase is allowed to go on and is kept in memory only.
  if (!services.files || services.dataFolder.empty()) return true;
  // The last-entry file first: what is owned is read from the bought file
  // alone, so a disk that fills between the two never leaves a refused
  // purchase owned. The first is put back as well as the disk lets it.
  if (!SaveFiles::WriteDictList(*services.files, services.dataFolder, last, after)) return false;
  if (SaveFiles::WriteDictList(*services.files, services.dataFolder, bought, after)) return true;
  // Puts the old entry in use back. The purchase is refused whether or not this write works, so
  // its result is not looked at.
  SaveFiles::WriteDictList(*services.files, services.dataFolder, last, before);
  return false;
}

// Both callers come here before they touch the maps or the balance, so there is nothing to undo.
// The text stays up until a later purchase gets as far as saving and hides it.
void MarketPlaceUI::RefusePurchase() const {
  engine::Log::Error("MarketPlaceUI: the purchase could not be saved; nothing was charged");
  Show(PurchaseRefusedText, true);
}

// Buy and price for an entry on offer, apply for an owned one.
void MarketPlaceUI::ShowOffer(bool owned, engine::GameObject* buy, engine::GameObject* apply) {
  // Buy and apply are never both switched on here. ArmPrice reads which of the two is showing, so
  // this has to run before it.
  Show(buy, !owned);
  Show(PriceText, !owned);
  Show(apply, owned);
}

// Shows the price; arms it only while the entry is on offer; a free entry
// shows neither price nor buy button.
void MarketPlaceUI::ArmPrice(int price, engine::GameObject* buy, engine::GameObject* apply) {
  if (PriceText) PriceText->SetInt(price);
  // With buy showing, a price of 50 sets Price to 50. With apply showing, the label still changes
  // but Price keeps its former value.
  if (Shown(buy) && !Shown(apply)) Price = price;
  // This must come after the arming above: a free entry on offer first sets Price to 0 and only
  // then loses its buy button. Hidden earlier, the button would fail the test and an older price
  // would stay armed.
  if (price == 0) {
    Show(PriceText, false);
    Show(buy, false);
  }
}

// ---- start-up ----

void MarketPlaceUI::OnStart() {
  engine::World& world = GetWorld();
  if (world.services.files && !world.services.dataFolder.empty()) {
    // One call gathers all four maps from the save files. When there is no file store, the maps
    // keep the values they already had.
    DictList saved = SaveFiles::LoadAll(*world.services.files, world.services.dataFolder);
    PlaneColorDictionary = std::move(saved.PlaneColorDictionary);
    LastColorDictionary = std::move(saved.LastColorDictionary);
    PlaneTextureDictionary = std::move(saved.PlaneTextureDictionary);
    LastTextureDictionary = std::move(saved.LastTextureDictionary);
  }
  const engine::SettingsStore* store = world.services.settings;
  if (store) {
    // A missing key leaves the list as it was before, while a stored array replaces it completely,
    // even when it is empty.
    if (store->HasKey(SaveKeys::kPlanesBought)) {
      const auto stored = PlayerPrefsX::GetIntArray(*store, SaveKeys::kPlanesBought);
      PlaneList.assign(stored.begin(), stored.end());
    }
    if (store->HasKey(SaveKeys::kPricesDisabled)) {
      const auto stored = PlayerPrefsX::GetIntArray(*store, SaveKeys::kPricesDisabled);
      PlaneExternalPricesList.assign(stored.begin(), stored.end());
    }
    if (store->HasKey(SaveKeys::kLastPlaneSelected)) {
      OutlineNumber = store->GetInt(SaveKeys::kLastPlaneSelected);
      // Needs PlaneList, so it has to come after the bought planes are read above; otherwise their
      // frames would be drawn as not bought.
      RefreshPlaneFrames(OutlineNumber);
      if (engine::Image* background = At(PlanesButtonBackgrounds, OutlineNumber))
        background->color = kHighlightGrey;
    }
  }
  // Stands outside the store check, so it also hides the price labels of a list that did not come
  // from the settings.
  for (int index : PlaneExternalPricesList) Show(At(ExternalPlanePriceText, index), false);

  // List models wear what each owned plane wears; plane 0 needs no ownership.
  for (int n = 0; size_t(n) < MarketScrollViewPlanes.size(); ++n) {
    engine::Renderer* model = MarketScrollViewPlanes[size_t(n)];
    if (!model || (n > 0 && !Contains(PlaneList, n))) continue;
    // A plane without an entry in these maps keeps the look its model already has. A stored index
    // outside the tables is logged and skipped, and the loop goes on to the next plane.
    if (const auto c = LastColorDictionary.find(n); c != LastColorDictionary.end())
      SetColour(model, MarketColourAt(c->second));
    if (const auto t = LastTextureDictionary.find(n); t != LastTextureDictionary.end())
      SetTexture(model, t->second);
  }
  // Only the spent total is restored here, as Spend adds to it and writes it back. Without a store
  // it starts from 0.
  if (GameManager* gm = GameManager::ManagerInstance)
    gm->TotalCrystalsSpent = store ? store->GetInt(SaveKeys::kCrystalsSpent) : 0;
}

void MarketPlaceUI::OnEnable() {
  // Runs on each enable, so the label shows the current balance whenever the shop appears.
  ShowBalance();
}

// ---- colours ----

void MarketPlaceUI::GetPlaneMaterial(int PNumber) {
  // Chooses the plane that the colour and texture operations below work on. PlaneRenderer and
  // PlaneNumber change together, and a number without a preview plane leaves the earlier choice in
  // place, so the two never point at different planes.
  engine::GameObject* preview = At(Planes, PNumber);
  if (!preview) {
    engine::Log::Error("MarketPlaceUI: no preview plane " + std::to_string(PNumber));
    return;
  }
  PlaneRenderer = preview->GetComponent<engine::Renderer>();
  PlaneNumber = PNumber;
}

void MarketPlaceUI::ChangePlaneColor(int PColor) {
  // Checked before anything changes: a missing colour leaves both the preview and PlaneColor as
  // they were. PlaneColor is only the colour being looked at and says nothing about ownership.
  const engine::Material* colour = ColourAt(PColor);
  if (!colour) return;
  SetColour(PlaneRenderer, colour);
  PlaneColor = PColor;
  // The stored texture number may be used only if it was last set for this plane, which is what
  // TempPlaneNumber records. A texture being previewed then stays on the preview plane when
  // another colour is tried.
  if (PlaneNumber == TempPlaneNumber) SetTexture(PlaneRenderer, StoredLastTexture());
  if (const auto t = LastTextureDictionary.find(PlaneNumber); t != LastTextureDictionary.end())
    SetTexture(InGameRenderer(), t->second);
  PlayFade(ColorAnimators, PColor);
}

void MarketPlaceUI::CheckColorAvailability() {
  // Judges the colour held in PlaneColor, so ChangePlaneColor has to run first, and CheckFundsC
  // after this.
  ShowOffer(Owned(PlaneColorDictionary, PlaneNumber, PlaneColor), BuyButton, ApplyButton);
}

void MarketPlaceUI::CheckFundsC(int price) {
  ArmPrice(price, BuyButton, ApplyButton);
}

void MarketPlaceUI::BuyColor() {
  // The order of the steps matters: all checks first, then the save files, then the maps in memory
  // and the models, and the charge last. Each early return leaves the balance and the owned
  // colours unchanged.
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  // Stops a repeated call from adding the same colour to the list twice and charging for it again.
  if (Owned(PlaneColorDictionary, PlaneNumber, PlaneColor)) {
    engine::Log::Error("MarketPlaceUI: colour " + std::to_string(PlaneColor) + " of plane " +
                       std::to_string(PlaneNumber) + " is owned already, not sold twice");
    return;
  }
  // A balance equal to the price is enough: 50 crystals buy a colour at 50, and 49 only play the
  // animation.
  if (Price > gm->TotalCrystalsCollected) {
    if (ColorBuyAnimator) ColorBuyAnimator->Play("InsufficientFundsColors");
    return;
  }
  // Done before saving, so a colour that has no material is neither written to disk nor charged.
  const engine::Material* colour = ColourAt(PlaneColor);
  if (!colour) return;
  // The colour is on disk before anything else of the purchase happens: one
  // the save files cannot keep is refused, and nothing is charged.
  Show(PurchaseRefusedText, false);
  if (!KeepPurchase(true, PlaneColor)) return RefusePurchase();
  // Repeats in memory what KeepPurchase has just written. A plane's first colour goes through
  // PlaneColorList, which is cleared first so that colours of another plane do not get into the
  // new list.
  if (auto it = PlaneColorDictionary.find(PlaneNumber); it != PlaneColorDictionary.end()) {
    it->second.push_back(PlaneColor);
  } else {
    PlaneColorList.clear();
    PlaneColorList.push_back(PlaneColor);
    PlaneColorDictionary[PlaneNumber] = PlaneColorList;
  }
  LastColorDictionary[PlaneNumber] = PlaneColor;
  Show(BuyButton, false);
  Show(PriceText, false);
  Show(ApplyButton, true);
  SetColour(InGameRenderer(), colour);
  SetColour(ListModel(), MarketColourAt(PlaneColor));
  RefreshFrames(ColorsButtonOutline, PlaneColorDictionary, PlaneColor);
  // The new material needs its texture set again. The flying plane gets WornTexture, so a preview
  // that was not bought does not stay on it, and the list model gets the texture in use. For
  // another plane the stored number would not apply.
  if (PlaneNumber == TempPlaneNumber) {
    SetTexture(InGameRenderer(), WornTexture());
    SetTexture(ListModel(), Entry(LastTextureDictionary, PlaneNumber));
  }
  StoreInt(SaveKeys::kLastColor, PlaneColor);
  // The colour went to disk first: a kill before the charge is flushed keeps
  // the colour unpaid rather than taking the crystals for nothing.
  Spend(Price);
  // Saves the last colour, the spent total and the balance together, so it has to follow Spend.
  Flush();
  Seams::Purchased();
  Seams::UnlockAchievement("achievement_first_in_a_spectrum");
  ShowBalance();
}

void MarketPlaceUI::ApplyColor() {
  // Expects PlaneColor to be owned already; ShowOffer switches the apply button on only for such a
  // colour. Nothing is charged.
  const engine::Material* colour = ColourAt(PlaneColor);
  if (!colour) return;
  SetColour(InGameRenderer(), colour);
  LastColorDictionary[PlaneNumber] = PlaneColor;
  SetColour(ListModel(), MarketColourAt(PlaneColor));
  // Read once and put on the list model and the preview plane. The preview thus goes back to the
  // texture in use, even if another one was being tried on.
  const int t = Entry(LastTextureDictionary, PlaneNumber);
  SetTexture(ListModel(), t);
  SetTexture(PlaneRenderer, t);
  RefreshFrames(ColorsButtonOutline, PlaneColorDictionary, PlaneColor);
  // Applying changes which colour is in use but not what is owned, so the bought file needs no
  // rewrite.
  WriteColourFiles(false);
  // Comes after the colour was set on the same renderer, since the texture goes into the material
  // that is there now.
  if (PlaneNumber == TempPlaneNumber) SetTexture(InGameRenderer(), WornTexture());
  StoreInt(SaveKeys::kLastColor, PlaneColor);
  Flush();
}

// ---- textures ----

void MarketPlaceUI::ChangePlaneTexture(int PTexture) {
  // A texture the table lacks changes nothing, neither the preview nor the stored number. A valid
  // one is put on the preview plane alone; the flying plane and the list model wait for BuyTexture
  // or ApplyTexture.
  engine::TextureRef texture;
  if (!TextureAt(PTexture, texture)) return;
  if (PlaneRenderer) PlaneRenderer->GetMaterial().SetTexture("_BaseMap", texture);
  PlaneTexture = PTexture;
  // Ties the number stored below to this plane. ChangePlaneColor, BuyColor and ApplyColor compare
  // it with PlaneNumber before they use that number.
  TempPlaneNumber = PlaneNumber;
  // Stored on preview, before any purchase: the next launch flies what was last looked at.
  StoreInt(SaveKeys::kLastTexture, PTexture);
  Flush();
  PlayFade(TextureAnimators, PTexture);
}

void MarketPlaceUI::CheckTextureAvailability() {
  // Uses the texture page's own pair of buttons but the same price label as the colours.
  // PlaneTexture must be set by ChangePlaneTexture first.
  ShowOffer(Owned(PlaneTextureDictionary, PlaneNumber, PlaneTexture), BuyButtonT, ApplyButtonT);
}

void MarketPlaceUI::CheckFundsT(int price) {
  // Arms the same Price field as CheckFundsC, so the page whose price was armed last decides what
  // the next purchase costs.
  ArmPrice(price, BuyButtonT, ApplyButtonT);
}

void MarketPlaceUI::BuyTexture() {
  // Follows the order of BuyColor: checks, save files, memory, models, charge. The textures have
  // their own maps and files.
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  if (Owned(PlaneTextureDictionary, PlaneNumber, PlaneTexture)) {
    engine::Log::Error("MarketPlaceUI: texture " + std::to_string(PlaneTexture) + " of plane " +
                       std::to_string(PlaneNumber) + " is owned already, not sold twice");
    return;
  }
  if (Price > gm->TotalCrystalsCollected) {
    if (TextureBuyAnimator) TextureBuyAnimator->Play("InsufficientFundsColors");
    return;
  }
  engine::TextureRef texture;
  // Only the result matters here, to refuse a missing texture before it is saved or paid for;
  // SetTexture looks the texture up again by its index.
  if (!TextureAt(PlaneTexture, texture)) return;
  // Clears the message of an earlier refusal, so that it shows again only if this attempt fails
  // too.
  Show(PurchaseRefusedText, false);
  if (!KeepPurchase(false, PlaneTexture)) return RefusePurchase();  // as for a colour
  // Keeps the map in step with the file just written. PlaneTextureList is emptied first so that it
  // holds only this plane's new texture.
  if (auto it = PlaneTextureDictionary.find(PlaneNumber); it != PlaneTextureDictionary.end()) {
    it->second.push_back(PlaneTexture);
  } else {
    PlaneTextureList.clear();
    PlaneTextureList.push_back(PlaneTexture);
    PlaneTextureDictionary[PlaneNumber] = PlaneTextureList;
  }
  LastTextureDictionary[PlaneNumber] = PlaneTexture;
  Show(BuyButtonT, false);
  Show(PriceText, false);
  Show(ApplyButtonT, true);
  SetTexture(InGameRenderer(), PlaneTexture);
  SetTexture(ListModel(), PlaneTexture);
  TempPlaneNumber = PlaneNumber;
  RefreshFrames(TexturesButtonOutline, PlaneTextureDictionary, PlaneTexture);
  // The map already lists this texture as owned, so from here on WornTexture returns it for this
  // plane.
  StoreInt(SaveKeys::kLastTexture, PlaneTexture);
  Spend(Price);
  // One save covers both the stored texture and the new totals.
  Flush();
  Seams::Purchased();
  Seams::UnlockAchievement("achievement_making_it_yours");
  ShowBalance();
}

void MarketPlaceUI::ApplyTexture() {
  engine::TextureRef texture;
  // The lookup is a check only: a bad index stops here, before the maps, the files or the settings
  // change.
  if (!TextureAt(PlaneTexture, texture)) return;
  SetTexture(InGameRenderer(), PlaneTexture);
  SetTexture(ListModel(), PlaneTexture);
  LastTextureDictionary[PlaneNumber] = PlaneTexture;
  RefreshFrames(TexturesButtonOutline, PlaneTextureDictionary, PlaneTexture);
  // Writes just the file of the entry in use, as ApplyColor does for colours.
  WriteTextureFiles(false);
  // Set together with the stored number below, so that later colour changes on this plane find the
  // right texture.
  TempPlaneNumber = PlaneNumber;
  StoreInt(SaveKeys::kLastTexture, PlaneTexture);
  Flush();
}

// ---- console ----

void MarketPlaceUI::Reflect(engine::Reflector& r) {
  // Each member is registered under a text name equal to its own, so a renamed member needs its
  // string changed by hand; the compiler does not compare the two.
  r.Field("PlaneCustPanel", PlaneCustPanel);
  r.Field("PlanePanel", PlanePanel);
  r.Field("GameCanvas", GameCanvas);
  r.Field("BuyButton", BuyButton);
  r.Field("ApplyButton", ApplyButton);
  r.Field("BuyButtonT", BuyButtonT);
  r.Field("ApplyButtonT", ApplyButtonT);
  r.Field("PlaneBuyButton", PlaneBuyButton);
  r.Field("ColorsButton", ColorsButton);
  r.Field("TexturesButton", TexturesButton);
  r.Field("ColorsScrollView", ColorsScrollView);
  r.Field("ColorViewBuy", ColorViewBuy);
  r.Field("TexturesScrollView", TexturesScrollView);
  r.Field("TextureViewBuy", TextureViewBuy);
  r.Field("PlaneObject", PlaneObject);
  r.Field("WrightFlyer", WrightFlyer);
  r.Field("PlaneCustomPanel", PlaneCustomPanel);
  r.Field("PlaneScrollView", PlaneScrollView);
  r.Field("OutlineBox", OutlineBox);
  r.Field("PaperPlanesButton", PaperPlanesButton);
  r.Field("BackgroundsButton", BackgroundsButton);
  r.Field("MainCam", MainCam);
  r.Field("UICamera", UICamera);
  r.Field("BuyButtonCUI", BuyButtonCUI);
  r.Field("BuyButtonTUI", BuyButtonTUI);
  r.Field("BuyButtonPUI", BuyButtonPUI);
  r.Field("PlaneButtons", PlaneButtons);
  r.Field("CrystalText", CrystalText);
  r.Field("PurchaseRefusedText", PurchaseRefusedText);
  r.Field("PriceText", PriceText);
  r.Field("PlanePriceText", PlanePriceText);
  r.Field("PlaneColors", PlaneColors);
  r.Field("MarketColors", MarketColors);
  r.Field("PlaneTextures", PlaneTextures);
  r.Field("Planes", Planes);
  r.Field("PlaneMeshes", PlaneMeshes);
  r.Field("PlaneCollider", PlaneCollider);
  r.Field("PlaneMesh", PlaneMesh);
  r.Field("PlanesButtonOutline", PlanesButtonOutline);
  r.Field("PlanesButtonBackgrounds", PlanesButtonBackgrounds);
  r.Field("ColorsButtonOutline", ColorsButtonOutline);
  r.Field("TexturesButtonOutline", TexturesButtonOutline);
  r.Field("CheckBox", CheckBox);
  r.Field("Box", Box);
  r.Field("ColorCheckBox", ColorCheckBox);
  r.Field("ColorBox", ColorBox);
  r.Field("BoughtBoxPlanes", BoughtBoxPlanes);
  r.Field("BoughtBoxCustomisation", BoughtBoxCustomisation);
  r.Field("PlaneBuyObjects", PlaneBuyObjects);
  r.Field("ExternalPlanePriceText", ExternalPlanePriceText);
  r.Field("Shake", Shake);
  r.Field("BUYAnimators", BUYAnimators);
  r.Field("BUYAnimator", BUYAnimator);
  r.Field("ColorBuyAnimator", ColorBuyAnimator);
  r.Field("TextureBuyAnimator", TextureBuyAnimator);
  r.Field("SFXSource", SFXSource);
  r.Field("Rejection", Rejection);
  r.Field("MarketScrollViewPlanes", MarketScrollViewPlanes);
  r.Field("PlaneObjectRenderer", PlaneObjectRenderer);
  r.Field("WrightInGameRenderer", WrightInGameRenderer);
  r.Field("ColorAnimators", ColorAnimators);
  r.Field("TextureAnimators", TextureAnimators);
  // From here on come values the shop changes while it runs, such as the current plane, the
  // previewed colour and texture, and the armed price.
  r.Field("PlaneRenderer", PlaneRenderer);
  r.Field("PlaneNumber", PlaneNumber);
  r.Field("PlaneColor", PlaneColor);
  r.Field("PlaneTexture", PlaneTexture);
  r.Field("Price", Price);
  r.Field("LastPlaneSelected", LastPlaneSelected);
  r.Field("TempPlaneNumber", TempPlaneNumber);
  r.Field("OutlineNumber", OutlineNumber);
  r.Field("PlaneColorList", PlaneColorList);
  r.Field("PlaneExternalPricesList", PlaneExternalPricesList);
  r.Field("PlaneTextureList", PlaneTextureList);
  r.Field("PlaneList", PlaneList);
  r.Field("PlanesBought", PlanesBought);
  r.Field("PricesDisabled", PricesDisabled);
  // The maps as held in memory; changing them here does not write the save files.
  r.Field("PlaneColorDictionary", PlaneColorDictionary);
  r.Field("PlaneTextureDictionary", PlaneTextureDictionary);
  r.Field("LastColorDictionary", LastColorDictionary);
  r.Field("LastTextureDictionary", LastTextureDictionary);
  // The operations keep no order among themselves: a caller going through these names must itself
  // choose the plane, then preview, then check ownership, then the price, and only then buy.
  r.Op("GetPlaneMaterial", this, &MarketPlaceUI::GetPlaneMaterial);
  r.Op("ChangePlaneColor", this, &MarketPlaceUI::ChangePlaneColor);
  r.Op("CheckColorAvailability", this, &MarketPlaceUI::CheckColorAvailability);
  r.Op("CheckFundsC", this, &MarketPlaceUI::CheckFundsC);
  r.Op("BuyColor", this, &MarketPlaceUI::BuyColor);
  r.Op("ApplyColor", this, &MarketPlaceUI::ApplyColor);
  r.Op("ChangePlaneTexture", this, &MarketPlaceUI::ChangePlaneTexture);
  r.Op("CheckTextureAvailability", this, &MarketPlaceUI::CheckTextureAvailability);
  r.Op("CheckFundsT", this, &MarketPlaceUI::CheckFundsT);
  r.Op("BuyTexture", this, &MarketPlaceUI::BuyTexture);
  r.Op("ApplyTexture", this, &MarketPlaceUI::ApplyTexture);
  r.Op("CheckFundsP", this, &MarketPlaceUI::CheckFundsP);
  r.Op("BuyPlane", this, &MarketPlaceUI::BuyPlane);
  r.Op("BuyButtonToggle", this, &MarketPlaceUI::BuyButtonToggle);
  r.Op("ColorTexturePanelSwitch", this, &MarketPlaceUI::ColorTexturePanelSwitch);
  r.Op("Back", this, &MarketPlaceUI::Back);
}

}  // namespace game
