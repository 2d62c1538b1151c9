#pragma once
// The device back key for the whole game: closing the overlay on top, the
// quit question on the menu, one step back through the shop (customisation,
// lists, sky preview), and pause and resume in a run. Also the shop button's way in and the quit
// panel's yes.

#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

class PauseScript;

class UINavigation final : public engine::Component {
  SKY_COMPONENT(UINavigation)
 public:
  // ---- fields, in declared order; set in the scene ----
  engine::GameObject* MarketPlaceCanvas = nullptr;
  engine::GameObject* MarketPlacePanel = nullptr;
  engine::GameObject* PlaneScrollview = nullptr;
  engine::GameObject* BackgroundsScrollview = nullptr;
  engine::GameObject* CustPanel = nullptr;
  engine::GameObject* SkyboxPreviewPanel = nullptr;
  engine::GameObject* GameCanvas = nullptr;
  engine::GameObject* PaperPlanesObject = nullptr;
  engine::GameObject* BackgroundsObject = nullptr;
  engine::GameObject* Box = nullptr;
  engine::GameObject* QuitPanel = nullptr;
  engine::GameObject* MainMenuPanel = nullptr;
  engine::GameObject* GamePanel = nullptr;
  engine::GameObject* ResumeButton = nullptr;
  engine::GameObject* PausePanel = nullptr;
  engine::GameObject* PauseButton = nullptr;
  engine::GameObject* MainCam = nullptr;
  engine::GameObject* UICamera = nullptr;
  engine::GameObject* ColorEquip = nullptr;
  engine::GameObject* TextureEquip = nullptr;
  engine::GameObject* ColorBuy = nullptr;
  engine::GameObject* TextureBuy = nullptr;
  engine::Button* ColorsButton = nullptr;
  engine::Button* TexturesButton = nullptr;
  engine::Button* PlanesButton = nullptr;
  engine::Button* BackgroundsButton = nullptr;
  std::vector<engine::GameObject*> BuyObjects;
  std::vector<engine::Image*> PlanesButtonBackgrounds;  // pairs with BuyObjects by index
  engine::Camera* CameraMain = nullptr;
  engine::Camera* CameraUI = nullptr;
  engine::Canvas* MCanvas = nullptr;
  engine::AudioSource* MusicSource = nullptr;
  // Screens that read the back key themselves (the game-services screens):
  // while one is on screen the press is theirs.
  std::vector<engine::GameObject*> BackKeyScreens;
  // The menu's overlays (help, credits), each by its close control, the one
  // drawn on top last: the back key closes the topmost one on screen, as its
  // close control would, before anything under it is considered.
  std::vector<engine::Button*> OverlayCloseButtons;
  // When set, pause and resume go through it, so the effect sources hold and
  // carry on with the run whichever way it was paused.
  PauseScript* Pauser = nullptr;
  // The camera the canvas takes its pointer events from (ours take them
  // without one, so this is bookkeeping; console: get UINavigation.EventCamera).
  engine::Camera* EventCamera = nullptr;

  // Reads the back key once a frame.
  void OnFrame() override;
  // Hides the plane offers on show and clears their buttons' highlight.
  void DisableBuyObjects();
  // From the menu into the shop.
  void OpenMarketplace();
  // Stops the music and leaves the app.
  void Quit();
  void Reflect(engine::Reflector& r) override;

 private:
  void LeaveShop();
  void BackToPlaneList();
  void BackToBackgroundList();
  void PauseRun();
  void ResumeRun();
};

}  // namespace game
