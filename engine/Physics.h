#pragma once
// Deliberately small physics: bodies integrate once per fixed step; nothing
// collides physically, overlaps only produce trigger and collision events.
//
// Volumes in world space follow the object's transform including its lossy
// scale: a sphere's radius grows with the largest scale axis, a capsule's
// radius with the larger of its two cross axes and its height with its own
// axis; boxes (and mesh bounds) stay oriented boxes. Skew from rotated parents
// with non-uniform scale is ignored. Touching counts as overlapping.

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
  float mass = 1;  // below 1e-7 counts as 1e-7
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
  int layer = 0;   // 0..31
  Vec3 center{0};  // local offset

  Shape GetShape() const { return shape_; }
  // The body this collider belongs to: on its object or the nearest ancestor
  // (a disabled body still owns its colliders; it just does not move).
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
  void LivenessChanged() override;
  // Switching a collider off forgets its contacts at once, so a pooled volume
  // that is switched back on before the next step starts afresh with Enter.
  void OnDisable() override;
  Shape shape_;
  uint32_t serial_ = 0;
  Bounds worldBounds_;
  // The contact step's last walk up the ancestors, and the stamps it held at.
  Rigidbody* walkedBody_ = nullptr;
  bool walkedDoomed_ = false;
  uint64_t walkedChain_ = ~uint64_t(0);
  uint64_t walkedFate_ = ~uint64_t(0);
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
  float height = 2;   // end to end, along the local axis below
  int direction = 1;  // 0 = x, 1 = y, 2 = z (anything else counts as y)
};

// Uses its mesh's bounds as a box (shifted by `center`); swapping the mesh
// swaps the volume. Without a mesh it has no volume and touches nothing.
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

  // One fixed step for every live, enabled, non-kinematic body, in this order:
  //   v += gravity * dt (if useGravity) + force / mass * dt + impulse / mass
  //   v *= 1 / (1 + drag * dt)
  //   frozen world axes of v = 0
  //   position += v * dt
  // Pending forces and impulses are then dropped on every body: kinematic,
  // disabled or switched-off ones do not save them up. Kinematic bodies keep
  // their velocity as set and do not move by it.
  void Integrate(float dt);
  // Finds the overlapping pairs and delivers Enter / Stay / Exit, in pair key
  // order, to the live components of both colliders' own objects. Each event
  // goes out only while both colliders are still live, enabled and not marked
  // for destruction when its turn comes; once started it reaches both sides
  // (each side's components are checked for liveness as they are called). A
  // collider switched off or destroyed drops its pairs without an Exit.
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
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Event {
    Collider* a;
    Collider* b;
    Phase phase;
    bool trigger;
  };
  // A collider's volume in world space for this step: sphere (center, radius),
  // oriented box (center, axes, half) or capsule (segment p0-p1, radius).
  struct Volume {
    Collider::Shape kind;  // Mesh is stored as Box
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;
    Vec3 p0, p1;
    float radius;
    Bounds bounds;  // world AABB for the broad phase
    int layer;
    Rigidbody* body;
  };
  bool ComputeVolume(Collider& c, Volume& v) const;
  Rigidbody* LookUpBody(const GameObject& o) const;
  void AddPair(Collider* x, Collider* y);
  void Deliver(size_t index);
  void DeliverDiff();
  // Drops the pending events of a collider that is being destroyed.
  void Scrub(const Collider& c);

  World& world_;
  uint32_t layerMask_[32];
  uint32_t nextSerial_ = 1;
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Collider*> live_;
  // Scratch lists of the step, parallel to live_ or built from it; reserved
  // up front and never shrunk, so a warm step does not allocate.
  std::vector<Volume> volumes_;
  std::vector<uint32_t> owned_;  // indices into live_ of colliders with a body
  std::vector<Collider*> others_;  // in-play colliders without a body, this step
  std::vector<Event> events_;
  friend class Collider;
};

}  // namespace engine
