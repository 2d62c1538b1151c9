// Placeholder bodies until this system is written; replace the whole file.
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {
Physics::Physics(World& world) : world_(world) {
  for (auto& m : layerMask_) m = ~0u;
}
void Physics::SetLayerCollision(int, int, bool) {}
bool Physics::LayersCollide(int, int) const { return true; }
void Physics::Integrate(float) {}
void Physics::DetectAndDeliver() {}
void Physics::Forget(const Collider&) {}
void Rigidbody::AddForce(Vec3 f, ForceMode mode) { (mode == ForceMode::Force ? force_ : impulse_) += f; }
void Rigidbody::Reflect(Reflector&) {}
void Rigidbody::Attached() { GetWorld().bodies.push_back(this); }
void Rigidbody::Detached() {}
Rigidbody* Collider::AttachedBody() const { return nullptr; }
void Collider::Attached() {}
void Collider::Detached() {}
}  // namespace engine
