#pragma once
// Owns the ring of tower chunks and restacks them: the chunk that sank below
// the recycle height goes back on top of the stack, so three chunks make an
// endless tower.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class CylinderSpawner final : public engine::Component {
  SKY_COMPONENT(CylinderSpawner)
 public:
  static constexpr float kChunkHeight = 46.0f;

  // The chunks in stacking order, bottom to top.
  std::vector<engine::GameObject*> CylinderArray;
  // The next chunk to restack; cycles through the array.
  int k = 0;

  static CylinderSpawner* CylinderSpawnerInstance;

  void OnCreate() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Puts chunk k one chunk height above the chunk below it in the ring (the
  // last one for chunk 0) and advances k. Moves chunk k, whoever calls: the
  // chunks sink past the recycle height in ring order.
  void RePosition();
};

}  // namespace game
