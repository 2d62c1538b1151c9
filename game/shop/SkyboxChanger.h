#pragma once
// Sells and applies sky backgrounds. Choosing one previews it on the live game
// view (game camera, tower moving); from there the player buys it, applies
// it, or goes back to the shop, which puts the previous sky back. Background
// 0 is free; the others are bought once.

#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

class SkyboxChanger final : public engine::Component {
  SKY_COMPONENT(SkyboxChanger)
 public:
  // ---- fields, in declared order; references are set in the scene ----
  std::vector<engine::MaterialRef> Skyboxes;  // by background index
  engine::Button* BuyButton = nullptr;
  engine::Button* ApplyButton = nullptr;
  engine::Text* CrystalText = nullptr;
  engine::Text* PriceText = nullptr;  // switched on and off as a whole
  engine::Text* MarketPlaceCrystalsText = nullptr;
  std::vector<engine::Image*> BackgroundsOutline;
  std::string Box;  // sprites
  std::string CheckBox;
  std::string BoughtBox;
  engine::GameObject* Crystal = nullptr;
  engine::GameObject* MainCam = nullptr;
  engine::GameObject* UICamera = nullptr;
  std::vector<engine::GameObject*> ExternalBackgroundsPriceText;  // background - 1
  engine::MaterialRef CurrentSkybox;
  // The sky before the preview, for the back key, which has no instance at hand.
  static engine::MaterialRef CSkybox;
  int SkyboxNumber = 0;
  int SkyboxPrice = 0;
  std::vector<int> SkyboxesBought;
  std::vector<int> BackgroundsExternalPricesList;
  engine::Animator* BuyAnimator = nullptr;
  engine::Camera* CameraMain = nullptr;
  engine::Camera* CameraUI = nullptr;
  // Screen canvases here take pointers without an event camera, so which
  // camera it "uses" changes nothing; kept so the scene reads the same.
  engine::Canvas* MCanvas = nullptr;
  std::vector<int> BackgroundPricesDisabled;

  // Restores the stored background and the owned frames.
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void ChangeSkybox(int Skybox);
  void CheckSkyboxPrice(int price);
  void Buy();
  void Apply();
  void RevertSkybox();
  static void RevertSkyboxStatic();

 private:
  void RevertFromBackKey() { RevertSkyboxStatic(); }
  void RefreshFrames() const;
  void BackToShop();
  void SetSky(const engine::Material& m);
  bool Owned(int index) const;
  engine::MaterialRef SkyAt(int index) const;
};

}  // namespace game
