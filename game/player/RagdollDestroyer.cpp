#include "game/player/RagdollDestroyer.h"

#include "engine/Reflect.h"
#include "engine/World.h"

namespace game {

void RagdollDestroyer::OnEnable() {
  if (rigid) rigid->AddForce(kThrow, engine::ForceMode::Impulse);
}

void RagdollDestroyer::OnUnseen() {
  GetWorld().Destroy(Object());
}

void RagdollDestroyer::OnDisable() {
  // Without this every hidden wreck would stay in the scene for good. Only
  // inside a frame, where destruction waits for the frame's end: outside one
  // it would happen in the middle of the deactivation that called us.
  engine::World& world = GetWorld();
  if (world.InFrame() && !Object().PendingDestroy()) world.Destroy(Object());
}

void RagdollDestroyer::Reflect(engine::Reflector& r) {
  r.Field("rigid", rigid);
}

}  // namespace game
