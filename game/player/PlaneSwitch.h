#pragma once
// Shows the chosen plane when the scene starts: the paper plane in its stored
// shape, or the second plane, with the stored colour and texture (a texture
// the plane does not own gives way to the one it wears, from the save files).
// The shop applies later changes itself; this runs once.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

class PlaneSwitch final : public engine::Component {
  SKY_COMPONENT(PlaneSwitch)
 public:
  // ---- fields, in declared order; all but the last three set by the scene ----
  engine::GameObject* PlaneObject = nullptr;
  engine::GameObject* Wright = nullptr;
  std::vector<engine::MaterialRef> PlaneColors;     // by "LastColor"
  std::vector<engine::TextureRef> PlaneTextures;    // by "LastTexture"
  std::vector<engine::MeshRef> PlaneMeshes;         // the paper plane's five shapes
  engine::MeshCollider* PlaneCollider = nullptr;    // its collision mesh follows the shape
  engine::Renderer* PlaneMesh = nullptr;            // holds the paper plane's displayed mesh
  std::vector<engine::Image*> PlanesButtonOutline;  // the shop's plane buttons, choices 0..5
  std::string CheckBox;                             // sprite: the chosen plane's outline
  std::string Box;                                  // sprite: every other outline
  engine::Renderer* PlaneRenderer = nullptr;
  engine::Renderer* WrightRenderer = nullptr;
  int LastPlaneSelected = 0;
  int LastColor = 0;
  int LastTexture = 0;

  void OnStart() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void ApplyChoice();
  void ApplyColour();
  void ApplyTexture();
};

}  // namespace game
