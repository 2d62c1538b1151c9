#pragma once
// The shop: which planes the player owns and flies, and the colours and
// textures bought for each of them. Every plane has its own bought lists and
// one colour and texture in use; the four maps of those are the save files,
// the plane lists are settings keys. Buttons call these operations in the
// order the scene binds them (a colour button: ChangePlaneColor,
// CheckColorAvailability, CheckFundsC; a plane button: GetPlaneMaterial,
// CheckFundsP).

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

struct DictList;

class MarketPlaceUI final : public engine::Component {
  SKY_COMPONENT(MarketPlaceUI)
 public:
  static constexpr int kWrightPlane = 5;
  static constexpr engine::Color kHighlightGrey{0.7f, 0.7f, 0.7f, 1};

  // ---- fields, in declared order; references are set in the scene ----
  engine::GameObject* PlaneCustPanel = nullptr;
  engine::GameObject* PlanePanel = nullptr;
  engine::GameObject* GameCanvas = nullptr;
  engine::GameObject* BuyButton = nullptr;
  engine::GameObject* ApplyButton = nullptr;
  engine::GameObject* BuyButtonT = nullptr;
  engine::GameObject* ApplyButtonT = nullptr;
  engine::GameObject* PlaneBuyButton = nullptr;
  engine::GameObject* ColorsButton = nullptr;
  engine::GameObject* TexturesButton = nullptr;
  engine::GameObject* ColorsScrollView = nullptr;  // no operation uses it
  engine::GameObject* ColorViewBuy = nullptr;      // no operation uses it
  engine::GameObject* TexturesScrollView = nullptr;
  engine::GameObject* TextureViewBuy = nullptr;
  engine::GameObject* PlaneObject = nullptr;
  engine::GameObject* WrightFlyer = nullptr;
  engine::GameObject* PlaneCustomPanel = nullptr;
  engine::GameObject* PlaneScrollView = nullptr;
  engine::GameObject* OutlineBox = nullptr;
  engine::GameObject* PaperPlanesButton = nullptr;
  engine::GameObject* BackgroundsButton = nullptr;
  engine::GameObject* MainCam = nullptr;
  engine::GameObject* UICamera = nullptr;
  engine::Button* BuyButtonCUI = nullptr;
  engine::Button* BuyButtonTUI = nullptr;
  engine::Button* BuyButtonPUI = nullptr;
  std::vector<engine::Button*> PlaneButtons;  // by plane number
  engine::Text* CrystalText = nullptr;
  engine::Text* PriceText = nullptr;
  engine::Text* PlanePriceText = nullptr;
  // Shown when a purchase is refused because its save files could not be
  // written: nothing was charged, and the player is told so.
  engine::Text* PurchaseRefusedText = nullptr;
  std::vector<engine::MaterialRef> PlaneColors;   // flying planes and preview, by colour
  std::vector<engine::MaterialRef> MarketColors;  // list models, by colour
  std::vector<engine::TextureRef> PlaneTextures;  // by texture
  std::vector<engine::GameObject*> Planes;        // preview planes, by plane number
  std::vector<engine::MeshRef> PlaneMeshes;       // paper-plane shapes 0..4
  engine::MeshCollider* PlaneCollider = nullptr;
  engine::Renderer* PlaneMesh = nullptr;  // holds the flying paper plane's mesh
  std::vector<engine::Image*> PlanesButtonOutline;
  std::vector<engine::Image*> PlanesButtonBackgrounds;
  std::vector<engine::Image*> ColorsButtonOutline;
  std::vector<engine::Image*> TexturesButtonOutline;
  std::string CheckBox;  // sprites
  std::string Box;
  std::string ColorCheckBox;
  std::string ColorBox;
  std::string BoughtBoxPlanes;
  std::string BoughtBoxCustomisation;
  std::vector<engine::GameObject*> PlaneBuyObjects;         // planes 1..5 at n - 1
  std::vector<engine::GameObject*> ExternalPlanePriceText;  // planes 1..5 at n - 1
  engine::Camera* Shake = nullptr;                          // no operation uses it
  std::vector<engine::Animator*> BUYAnimators;              // planes 1..5 at n - 1
  engine::Animator* BUYAnimator = nullptr;                  // no operation uses it
  engine::Animator* ColorBuyAnimator = nullptr;
  engine::Animator* TextureBuyAnimator = nullptr;
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioClipRef Rejection;
  std::vector<engine::Renderer*> MarketScrollViewPlanes;  // list models, by plane number
  engine::Renderer* PlaneObjectRenderer = nullptr;
  engine::Renderer* WrightInGameRenderer = nullptr;
  std::vector<engine::Animator*> ColorAnimators;
  std::vector<engine::Animator*> TextureAnimators;
  engine::Renderer* PlaneRenderer = nullptr;  // the preview: renderer of Planes[PlaneNumber]
  int PlaneNumber = 0;
  int PlaneColor = 0;
  int PlaneTexture = 0;
  int Price = 0;
  int LastPlaneSelected = 0;  // no operation uses it
  int TempPlaneNumber = 0;
  int OutlineNumber = 0;
  std::vector<int> PlaneColorList;
  std::vector<int> PlaneExternalPricesList;
  std::vector<int> PlaneTextureList;
  std::vector<int> PlaneList;
  std::vector<int> PlanesBought;
  std::vector<int> PricesDisabled;
  std::map<int, std::vector<int>> PlaneColorDictionary;
  std::map<int, std::vector<int>> PlaneTextureDictionary;
  std::map<int, int> LastColorDictionary;
  std::map<int, int> LastTextureDictionary;

  // ---- lifecycle ----
  // Loads the save files and the plane keys and marks the plane list.
  void OnStart() override;
  // The balance as it is when the shop opens.
  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;

  // ---- colours and textures ----
  void GetPlaneMaterial(int PNumber);
  void ChangePlaneColor(int PColor);
  void CheckColorAvailability();
  void CheckFundsC(int price);
  void BuyColor();
  void ApplyColor();
  void ChangePlaneTexture(int PTexture);
  void CheckTextureAvailability();
  void CheckFundsT(int price);
  void BuyTexture();
  void ApplyTexture();

  // ---- planes and panels ----
  // A plane button: chooses, offers or buys the plane on view.
  void CheckFundsP(int price);
  // Buys the plane on view at Price (no funds test of its own).
  void BuyPlane();
  void BuyButtonToggle();
  void ColorTexturePanelSwitch();
  void Back();

 private:
  engine::Renderer* InGameRenderer() const;
  engine::Renderer* ListModel() const;
  const engine::Material* ColourAt(int index) const;
  const engine::Material* MarketColourAt(int index) const;
  // The texture at index; false (and an error line) when the table has none there.
  bool TextureAt(int index, engine::TextureRef& out) const;
  void SetColour(engine::Renderer* r, const engine::Material* m) const;
  void SetTexture(engine::Renderer* r, int index) const;
  void RefreshFrames(const std::vector<engine::Image*>& outlines,
                     const std::map<int, std::vector<int>>& bought, int selected) const;
  void RefreshPlaneFrames(int selected) const;
  void PlayFade(const std::vector<engine::Animator*>& animators, int index) const;
  void SelectPlane();
  // Takes the price off the balance, adds it to the spending total and says
  // so to the achievements; the keys are the caller's to store.
  void Spend(int price);
  void ShowBalance() const;
  void StoreInt(std::string_view key, int value) const;
  void Flush() const;
  void WriteColourFiles(bool both) const;
  void WriteTextureFiles(bool both) const;
  // Writes the record into the last-entry file, and into the bought file
  // unless that is empty. False when a file could not be written (a front end
  // without a data folder keeps nothing and counts as written).
  bool WriteFiles(std::string_view boughtFile, std::string_view lastFile,
                  const DictList& record) const;
  // Writes both files of a colour (or texture) purchase of entry for the
  // plane shown, before anything of it happens in the session. False when
  // they could not be written; the files then hold what they held before.
  bool KeepPurchase(bool colour, int entry) const;
  // The player's side of a refused purchase: the message, nothing charged.
  void RefusePurchase() const;
  void ShowOffer(bool owned, engine::GameObject* buy, engine::GameObject* apply);
  void ArmPrice(int price, engine::GameObject* buy, engine::GameObject* apply);
  int StoredLastTexture() const;
  int WornTexture() const;

  mutable int badTextureLogged_ = INT_MIN;  // the last missing texture an error line named
};

}  // namespace game
