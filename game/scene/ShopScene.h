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

class ButtonResizer;
class MarketPlaceUI;
class MarketplaceReminder;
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

}  // namespace game
