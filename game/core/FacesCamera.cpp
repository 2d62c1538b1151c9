#include "game/core/FacesCamera.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace game {

void FacesCamera::OnLateFrame() {
  const engine::Camera* camera = GetWorld().mainCamera;
  if (!camera) return;
  // Parallel to the view: the text's face points back along the camera's gaze.
  Object().SetRotation(camera->Object().Rotation());
}

}  // namespace game
