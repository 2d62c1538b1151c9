#pragma once
// Placement helpers shared by the shape builders: pose a finished primitive
// inside a composite mesh.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/MeshBuilder.h"

namespace game::shapes {

inline engine::Mat4 Pose(engine::Vec3 position, engine::Quat rotation = engine::Identity(),
                         engine::Vec3 scale = engine::Vec3(1.0f)) {
  return glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(engine::Mat4(1.0f), scale);
}

inline void Place(engine::MeshBuilder& builder, const engine::MeshRef& part, engine::Vec3 position,
                  engine::Quat rotation = engine::Identity(),
                  engine::Vec3 scale = engine::Vec3(1.0f)) {
  builder.SetTransform(Pose(position, rotation, scale));
  builder.Append(*part);
  builder.ResetTransform();
}

// Turns a part's +y onto `direction` (unit length).
inline engine::Quat AlongDirection(engine::Vec3 direction) {
  return glm::rotation(engine::kUp, direction);
}

}  // namespace game::shapes
