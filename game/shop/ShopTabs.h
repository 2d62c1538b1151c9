#pragma once
// The shop's screen rules the buttons call: which list or view is up (the
// plane and sky tabs, the colour and texture tabs), what a plane button
// offers, a sky's preview and the way back from it, and the shop's reset on
// entry from the menu. The purchases themselves are MarketPlaceUI's and
// SkyboxChanger's.

#include "engine/Component.h"
#include "engine/World.h"

namespace game {

class ButtonResizer;
class MarketPlaceUI;
class MarketplaceReminder;
class SkyboxChanger;
class UINavigation;

class ShopTabs final : public engine::Component {
  SKY_COMPONENT(ShopTabs)
 public:
  // ---- fields, in declared order; set in the scene ----
  MarketPlaceUI* Shop = nullptr;
  ButtonResizer* Resizer = nullptr;
  SkyboxChanger* Sky = nullptr;
  MarketplaceReminder* Reminder = nullptr;
  UINavigation* Navigation = nullptr;
  engine::GameObject* PlanePanel = nullptr;
  engine::GameObject* SkyPanel = nullptr;
  engine::GameObject* ColourList = nullptr;
  engine::GameObject* ColourBuy = nullptr;
  engine::GameObject* TextureList = nullptr;
  engine::GameObject* TextureBuy = nullptr;
  engine::GameObject* SkyPreview = nullptr;  // replaces the shop's screen while a sky is tried

  void Reflect(engine::Reflector& r) override;

  // The screen's tabs: the plane list or the sky list.
  void ShowPlanes();
  void ShowSkies();
  // The customisation's tabs: the colour view or the texture view.
  void ShowColours();
  void ShowTextures();
  // A plane button: put plane n on view, offer its buy button if it is for
  // sale (price > 0 and not bought), then choose, offer or buy; a chosen
  // plane opens on its textures.
  void ChoosePlane(int n, int price);
  // A sky button: leave the screen for the live view with sky i tried on.
  void PreviewSky(int i, int price);
  // The preview's apply and back: keep the sky or put the old one back, then
  // return to the screen.
  void ApplySky();
  void LeaveSky();
  // The menu's way in: the reminder stops, the shop opens on the plane list.
  void Open();

 private:
  void BackToScreen();
};

}  // namespace game
