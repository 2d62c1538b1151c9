#pragma once
// The shop's part of the scene: the menu's shop button and its reminder, the
// shop screen (plane list, customisation with colours and textures, the
// background list), the background preview over the live game view, the
// shop camera with its 3D models, and the bindings of every shop control.

#include <vector>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/config/ShopConfig.h"
#include "game/scene/SceneBuilder.h"

namespace game {

class UINavigation;

class ButtonResizer;
class MarketPlaceUI;
class MarketplaceReminder;
class RunTally;
class ShopStage;
class SkyboxChanger;

// What the shop builder made, for tools and tests.
struct ShopScene {
  MarketPlaceUI* shop = nullptr;
  SkyboxChanger* skyboxChanger = nullptr;
  ButtonResizer* buttonResizer = nullptr;
  MarketplaceReminder* reminder = nullptr;
  ShopStage* stage = nullptr;
  engine::Button* shopButton = nullptr;  // in the menu
  engine::GameObject* skyPanel = nullptr;
  engine::GameObject* skyPreviewPanel = nullptr;
  ShopConfig prices;
};

// Needs the run core's part and the player's (planes, plane switch); call it
// after BuildPlayerScene. A bad "shop" section is reported on the error log
// and no shop is built.
ShopScene BuildShopScene(engine::World& world, const Config& config, SceneRefs& refs);

// Gives the back key's navigation the shop's screens and binds the menu's
// "ShopButton" to it (UINavigation.OpenMarketplace). The menus build the
// navigation after the shop, so the scene calls this once both exist.
void ConnectShopNavigation(const ShopScene& shop, UINavigation& nav);

// Gives the game-over card's tally the shop's planes and skies: their names,
// prices and what is owned.
void ConnectRunTally(const ShopScene& shop, RunTally& tally);

}  // namespace game
