#pragma once
// Deliberately small physics: bodies integrate once per fixed step; nothing
// collides physically, overlaps only produce trigger and collision events.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class World;
class Rigidbody;

enum class ForceMode { Force, Impulse };

// Which world axes a body may not move along.
struct Constraints {
  bool freezeX = false, freezeY = false, freezeZ = false;
};

class Rigidbody final : public Component {
  SKY_COMPONENT(Rigidbody)
 public:
  Rigidbody() : Component(false) {}
  float mass = 1;
  float drag = 0;  // linear: velocity shrinks by 1 / (1 + drag * dt) per step
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 velocity{0};
  Constraints constraints;

  // Force: continuous, applied over the next step (N). Impulse: an instant
  // change of momentum (N s), applied at the next step.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  Vec3 PendingForce() const { return force_; }
  Vec3 PendingImpulse() const { return impulse_; }
  void ClearForces() { force_ = impulse_ = Vec3(0); }
  void Reflect(Reflector& r) override;

 private:
  void Attached() override;
  void Detached() override;
  Vec3 force_{0};
  Vec3 impulse_{0};
};

class Collider : public Component {
 public:
  enum class Shape : uint8_t { Sphere, Box, Capsule, Mesh };
  bool isTrigger = false;
  int layer = 0;  // 0..31
  Vec3 center{0}; // local offset

  Shape GetShape() const { return shape_; }
  // The body this collider belongs to: on its object or the nearest ancestor.
  Rigidbody* AttachedBody() const;
  uint32_t Serial() const { return serial_; }
  // World-space bounds as last computed by the physics step.
  const Bounds& WorldBounds() const { return worldBounds_; }

 protected:
  explicit Collider(Shape s) : Component(false), shape_(s) {}

 private:
  friend class Physics;
  void Attached() override;
  void Detached() override;
  Shape shape_;
  uint32_t serial_ = 0;
  Bounds worldBounds_;
};

class SphereCollider final : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

class BoxCollider final : public Collider {
  SKY_COMPONENT(BoxCollider)
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1};
};

class CapsuleCollider final : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2;  // end to end, along the local axis below
  int direction = 1; // 0 = x, 1 = y, 2 = z
};

// Uses its mesh's bounds as a box; swapping the mesh swaps the volume.
class MeshCollider final : public Collider {
  SKY_COMPONENT(MeshCollider)
 public:
  MeshCollider() : Collider(Shape::Mesh) {}
  MeshRef mesh;
};

class Physics {
 public:
  explicit Physics(World& world);
  Vec3 gravity{0, -9.81f, 0};

  // Whether colliders on layers a and b are tested (symmetric; all pairs by default).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  void Integrate(float dt);
  void DetectAndDeliver();
  // Drops every remembered contact of a collider that goes away.
  void Forget(const Collider& c);

  // Number of pairs overlapping after the last step (for tests and stats).
  size_t ContactCount() const { return current_.size(); }

 private:
  struct Pair {
    Collider* a;
    Collider* b;
    uint64_t key;  // serials, smaller first: a stable order across runs
    bool trigger;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  World& world_;
  uint32_t layerMask_[32];
  uint32_t nextSerial_ = 1;
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Collider*> live_;
  friend class Collider;
};

}  // namespace engine
