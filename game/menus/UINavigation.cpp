#include "game/menus/UINavigation.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/menus/PauseScript.h"
#include "game/shop/SkyboxChanger.h"

namespace game {

namespace {

// On screen: the object and everything above it shown.
bool Shown(const engine::GameObject* o) {
  return o && o->IsLive();
}

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void Interactable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}

void ShopMode(bool shop) {
  GameManager* gm = GameManager::ManagerInstance;
  if (!gm) return;
  gm->MarketPlace = shop;
  gm->CylinderSpeed = shop ? 0 : GameManager::kNormalCylinderSpeed;
}

}  // namespace

void UINavigation::OnFrame() {
  for (const engine::GameObject* screen : BackKeyScreens)
    if (Shown(screen)) return;  // an open screen keeps the press to itself
  engine::World& world = GetWorld();
  // Taken, not just read: whoever else listens this frame must not handle
  // the same press a second time.
  if (!world.GetInput().TakeBackKey()) return;

  // An overlay covers the menu without hiding it, so the quit question below
  // would otherwise answer a press meant to close the overlay.
  for (auto it = OverlayCloseButtons.rbegin(); it != OverlayCloseButtons.rend(); ++it) {
    if (*it && Shown(&(*it)->Object())) {
      (*it)->Click();
      return;
    }
  }

  if (Shown(MainMenuPanel) && !Shown(QuitPanel) && Shown(GameCanvas))
    Show(QuitPanel, true);
  else if (Shown(QuitPanel))
    Show(QuitPanel, false);
  else if (Shown(MarketPlacePanel) && Shown(MarketPlaceCanvas) && !Shown(CustPanel))
    LeaveShop();
  else if (Shown(MarketPlacePanel) && Shown(CustPanel))
    BackToPlaneList();
  else if (!Shown(MarketPlacePanel) && Shown(SkyboxPreviewPanel))
    BackToBackgroundList();

  // The run: only an exact 1 or 0 counts, so a slowed or sped-up time (a
  // ramp, an effect) is never taken for a pause.
  if (!Shown(GamePanel)) return;
  if (world.time.timeScale == 1.0f)
    PauseRun();
  else if (world.time.timeScale == 0.0f)
    ResumeRun();
}

void UINavigation::LeaveShop() {
  const bool backgrounds = Shown(BackgroundsScrollview);
  Show(MarketPlaceCanvas, false);
  Show(MainCam, true);
  Show(UICamera, false);
  ShopMode(false);
  EventCamera = CameraMain;
  Show(GameCanvas, true);
  if (backgrounds) {
    // The shop opens on the plane list next time.
    Show(BackgroundsScrollview, false);
    Show(PlaneScrollview, true);
    Interactable(BackgroundsButton, true);
    Interactable(PlanesButton, false);
  }
  DisableBuyObjects();
}

void UINavigation::BackToPlaneList() {
  Show(CustPanel, false);
  Show(PlaneScrollview, true);
  Show(PaperPlanesObject, true);
  Show(BackgroundsObject, true);
  Show(Box, true);
  Show(ColorEquip, false);
  Show(TextureEquip, false);
  Show(ColorBuy, false);
  Show(TextureBuy, false);
  Interactable(ColorsButton, false);
  Interactable(TexturesButton, true);
}

void UINavigation::BackToBackgroundList() {
  Show(SkyboxPreviewPanel, false);
  SkyboxChanger::RevertSkyboxStatic();
  ShopMode(true);
  Show(MainCam, false);
  Show(UICamera, true);
  EventCamera = CameraUI;
  Show(MarketPlacePanel, true);
  Show(BackgroundsScrollview, true);
  Interactable(BackgroundsButton, false);
  Interactable(PlanesButton, true);
}

void UINavigation::PauseRun() {
  engine::Log::Line("Pause");
  if (Pauser)
    Pauser->Pause();
  else
    GetWorld().time.timeScale = 0;
  Show(PauseButton, false);
  Show(ResumeButton, true);
  // GameCanvas is where the in-run panel lives, so it is already on screen;
  // showing it again here would only matter to a scene that hid it mid-run,
  // and ours uses the field for the menu's panel, which must stay hidden.
  Show(PausePanel, true);
}

void UINavigation::ResumeRun() {
  Show(PauseButton, true);
  Show(ResumeButton, false);
  Show(PausePanel, false);
  if (Pauser)
    Pauser->Resume();
  else
    GetWorld().time.timeScale = 1;
}

void UINavigation::DisableBuyObjects() {
  // An offer's own flag: leaving the shop hides the screen first, after
  // which no offer is on screen, yet each must still be put away.
  for (size_t i = 0; i < BuyObjects.size(); ++i) {
    if (!BuyObjects[i] || !BuyObjects[i]->ActiveSelf()) continue;
    Show(BuyObjects[i], false);
    if (i < PlanesButtonBackgrounds.size() && PlanesButtonBackgrounds[i])
      PlanesButtonBackgrounds[i]->color = engine::Color(1, 1, 1, 1);
  }
}

void UINavigation::OpenMarketplace() {
  ShopMode(true);
  Show(GameCanvas, false);
  Show(MainCam, false);
  Show(UICamera, true);
  EventCamera = CameraUI;
  Show(MarketPlaceCanvas, true);
}

void UINavigation::Quit() {
  if (MusicSource) MusicSource->Stop();
  if (engine::AppControl* app = GetWorld().services.app) app->Quit();
}

void UINavigation::Reflect(engine::Reflector& r) {
  r.Field("MarketPlaceCanvas", MarketPlaceCanvas);
  r.Field("MarketPlacePanel", MarketPlacePanel);
  r.Field("PlaneScrollview", PlaneScrollview);
  r.Field("BackgroundsScrollview", BackgroundsScrollview);
  r.Field("CustPanel", CustPanel);
  r.Field("SkyboxPreviewPanel", SkyboxPreviewPanel);
  r.Field("GameCanvas", GameCanvas);
  r.Field("PaperPlanesObject", PaperPlanesObject);
  r.Field("BackgroundsObject", BackgroundsObject);
  r.Field("Box", Box);
  r.Field("QuitPanel", QuitPanel);
  r.Field("MainMenuPanel", MainMenuPanel);
  r.Field("GamePanel", GamePanel);
  r.Field("ResumeButton", ResumeButton);
  r.Field("PausePanel", PausePanel);
  r.Field("PauseButton", PauseButton);
  r.Field("MainCam", MainCam);
  r.Field("UICamera", UICamera);
  r.Field("ColorEquip", ColorEquip);
  r.Field("TextureEquip", TextureEquip);
  r.Field("ColorBuy", ColorBuy);
  r.Field("TextureBuy", TextureBuy);
  r.Field("ColorsButton", ColorsButton);
  r.Field("TexturesButton", TexturesButton);
  r.Field("PlanesButton", PlanesButton);
  r.Field("BackgroundsButton", BackgroundsButton);
  r.Field("BuyObjects", BuyObjects);
  r.Field("PlanesButtonBackgrounds", PlanesButtonBackgrounds);
  r.Field("CameraMain", CameraMain);
  r.Field("CameraUI", CameraUI);
  r.Field("MCanvas", MCanvas);
  r.Field("MusicSource", MusicSource);
  r.Field("BackKeyScreens", BackKeyScreens);
  r.Field("OverlayCloseButtons", OverlayCloseButtons);
  r.Field("Pauser", Pauser);
  r.Field("EventCamera", EventCamera);
  r.Op("DisableBuyObjects", this, &UINavigation::DisableBuyObjects);
  r.Op("OpenMarketplace", this, &UINavigation::OpenMarketplace);
  r.Op("Quit", this, &UINavigation::Quit);
}

}  // namespace game
