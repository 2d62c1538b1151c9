/*
 * Gives each existing plane a colour switch, pointing it at the renderer of that plane's look and
 * filling its seven material slots. It must run after the planes are built, and once per scene,
 * since every call adds another switch.
 */
#include "game/scene/ColorPadsScene.h"

#include <memory>

#include "engine/Render.h"
#include "game/player/Flight.h"
#include "game/player/PlayerColorSwitch.h"

namespace game {

namespace {

engine::MaterialRef PadMaterial(const char* name, engine::Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->baseColor = color;
  return m;
}

void AddSwitch(engine::GameObject* plane) {
  if (!plane) return;
  auto& s = plane->AddComponent<PlayerColorSwitch>();
  s.PlayerRenderer = flight::PlaneLook(*plane);
  // Materials are made anew for each plane, so changing one plane's pad colour leaves the other's
  // alone.
  s.PlayerRed = PadMaterial("PlayerRed", {0.95f, 0.18f, 0.24f, 1});
  s.PlayerGreen = PadMaterial("PlayerGreen", {0.2f, 0.85f, 0.35f, 1});
  s.PlayerYellow = PadMaterial("PlayerYellow", {1.0f, 0.82f, 0.1f, 1});
  s.PlayerOrange = PadMaterial("PlayerOrange", {1.0f, 0.5f, 0.1f, 1});
  s.PlayerBlue = PadMaterial("PlayerBlue", {0.12f, 0.55f, 1.0f, 1});
  s.PlayerCyan = PadMaterial("PlayerCyan", {0.2f, 0.9f, 0.95f, 1});
  s.PlayerPink = PadMaterial("PlayerPink", {1.0f, 0.45f, 0.75f, 1});
}

}  // namespace

void BuildColorPadsScene(SceneRefs& refs) {
  AddSwitch(refs.player);
  AddSwitch(refs.wright);
}

}  // namespace game
