#include "game/tower/CloudMovement.h"

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/core/GameManager.h"

namespace game {

void CloudMovement::OnStart() {
  GMI = GameManager::ManagerInstance;
}

void CloudMovement::OnPhysicsStep() {
  if (!GMI) return;
  const float speed = GMI->Boost ? kBoostSpeed : GMI->CloudSpeed;
  engine::GameObject& o = Object();
  // Along its own down, which is the world's while the cloud stands upright.
  const engine::Vec3 down = o.Rotation() * engine::Vec3(0, -1, 0);
  o.SetPosition(o.Position() + down * (speed * GetWorld().time.fixedDeltaTime));
}

void CloudMovement::OnUnseen() {
  Object().SetActive(false);
}

void CloudMovement::Reflect(engine::Reflector& r) {
  r.Field("GMI", GMI);
}

}  // namespace game
