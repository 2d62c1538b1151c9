// Bodies, colliders and the contact step. The game needs only vertical
// flight, a few pushes and overlap events, so there is no solver: a step
// integrates velocities, then finds overlapping pairs and turns the change
// from the previous step into Enter / Stay / Exit calls.
//
// The broad phase walks only colliders that belong to a body (a handful)
// against every live collider (a few hundred) with an AABB reject first; the
// narrow phase is exact for spheres, oriented boxes and capsules (a capsule is
// a segment plus a radius, so every test is a closest-distance test). All
// lists are reserved up front and only ever grow.
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

namespace {

constexpr float kMinMass = 1e-7f;
constexpr size_t kReserveColliders = 1024;
constexpr size_t kReservePairs = 512;
constexpr size_t kReserveBodies = 64;

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

float MaxAbs(Vec3 v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// ---- closest-distance helpers ----

float PointSegmentDistSq(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0;
  t = Clamp(t, 0, 1);
  const Vec3 d = p - (a + ab * t);
  return glm::dot(d, d);
}

// Closest points of two segments (the classic clamped-parameter solution).
float SegmentSegmentDistSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  constexpr float kEps = 1e-12f;
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    s = t = 0;
  } else if (a <= kEps) {
    t = Clamp(f / e, 0, 1);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = Clamp(-c / a, 0, 1);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps ? Clamp((b * f - c * e) / denom, 0, 1) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp(-c / a, 0, 1);
      } else if (t > 1) {
        t = 1;
        s = Clamp((b - c) / a, 0, 1);
      }
    }
  }
  const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(d, d);
}

// A point in a box's own frame (coordinates along its axes from its center).
Vec3 ToBoxFrame(Vec3 p, const Vec3 center, const Vec3 axis[3]) {
  const Vec3 d = p - center;
  return Vec3(glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2]));
}

float BoxFrameDistSq(Vec3 local, Vec3 half) {
  float sum = 0;
  for (int k = 0; k < 3; ++k) {
    const float excess = std::fabs(local[k]) - half[k];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// Exact distance from a segment to a box. Along the segment the squared
// distance is convex and piecewise quadratic, with pieces changing only where
// a coordinate crosses a face plane; each piece is minimised in closed form.
float SegmentBoxDistSq(Vec3 p0, Vec3 p1, const Vec3 center, const Vec3 axis[3], Vec3 half) {
  const Vec3 lp = ToBoxFrame(p0, center, axis);
  const Vec3 ld = ToBoxFrame(p1, center, axis) - lp;
  float ts[8];
  int n = 0;
  ts[n++] = 0;
  ts[n++] = 1;
  for (int k = 0; k < 3; ++k) {
    if (ld[k] == 0) continue;
    for (float side : {-half[k], half[k]}) {
      const float t = (side - lp[k]) / ld[k];
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // at most 8 values: insertion sort
    for (int k = i; k > 0 && ts[k] < ts[k - 1]; --k) std::swap(ts[k], ts[k - 1]);
  float best = BoxFrameDistSq(lp, half);
  for (int i = 0; i + 1 < n; ++i) {
    const float t0 = ts[i], t1 = ts[i + 1];
    const float tm = 0.5f * (t0 + t1);
    float num = 0, den = 0;
    for (int k = 0; k < 3; ++k) {
      const float x = lp[k] + tm * ld[k];
      float face;
      if (x < -half[k])
        face = -half[k];
      else if (x > half[k])
        face = half[k];
      else
        continue;
      num += ld[k] * (lp[k] - face);
      den += ld[k] * ld[k];
    }
    const float t = den > 0 ? Clamp(-num / den, t0, t1) : t0;
    best = std::min(best, BoxFrameDistSq(lp + ld * t, half));
  }
  return best;
}

// Separating-axis test of two oriented boxes (15 axes). The epsilon keeps
// near-parallel edge pairs from producing a false separating axis.
bool BoxesOverlap(const Vec3 ca, const Vec3 aa[3], Vec3 ha, const Vec3 cb, const Vec3 ab[3],
                  Vec3 hb) {
  constexpr float kEps = 1e-6f;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(aa[i], ab[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEps;
    }
  const Vec3 d = cb - ca;
  const float t[3] = {glm::dot(d, aa[0]), glm::dot(d, aa[1]), glm::dot(d, aa[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool BoundsTouch(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

template <class V>
bool VolumesOverlap(const V& a, const V& b) {
  using S = Collider::Shape;
  const V* x = &a;
  const V* y = &b;
  if (int(x->kind) > int(y->kind)) std::swap(x, y);  // Sphere < Box < Capsule
  if (x->kind == S::Sphere) {
    const float r = x->radius;
    if (y->kind == S::Sphere) {
      const Vec3 d = y->center - x->center;
      const float rr = r + y->radius;
      return glm::dot(d, d) <= rr * rr;
    }
    if (y->kind == S::Box)
      return BoxFrameDistSq(ToBoxFrame(x->center, y->center, y->axis), y->half) <= r * r;
    const float rr = r + y->radius;
    return PointSegmentDistSq(x->center, y->p0, y->p1) <= rr * rr;
  }
  if (x->kind == S::Box) {
    if (y->kind == S::Box)
      return BoxesOverlap(x->center, x->axis, x->half, y->center, y->axis, y->half);
    return SegmentBoxDistSq(y->p0, y->p1, x->center, x->axis, x->half) <= y->radius * y->radius;
  }
  const float rr = x->radius + y->radius;
  return SegmentSegmentDistSq(x->p0, x->p1, y->p0, y->p1) <= rr * rr;
}

// Live and enabled, and not on its way out: an object destroyed by a handler
// stays in the scene until the end of the frame but touches nothing more.
bool InPlay(const Collider& c) {
  if (!c.IsLive()) return false;
  for (const GameObject* o = &c.Object(); o; o = o->Parent())
    if (o->PendingDestroy()) return false;
  return true;
}

using Hook = void (Component::*)(Collider&);

Hook HookFor(bool trigger, int phase) {
  static constexpr Hook kTrigger[] = {&Component::OnTriggerEnter, &Component::OnTriggerStay,
                                      &Component::OnTriggerExit};
  static constexpr Hook kCollision[] = {&Component::OnCollisionEnter, &Component::OnCollisionStay,
                                        &Component::OnCollisionExit};
  return trigger ? kTrigger[phase] : kCollision[phase];
}

// Calls the hook on every component of the object that is live at its turn.
// Handlers may add components; those wait for the next event.
void Notify(GameObject& object, Collider& other, Hook hook) {
  const auto& comps = object.Components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsLive()) (c->*hook)(other);
  }
}

}  // namespace

// ---- Rigidbody ----

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  (mode == ForceMode::Force ? force_ : impulse_) += f;
}

void Rigidbody::Reflect(Reflector& r) {
  r.Field("mass", mass);
  r.Field("drag", drag);
  r.Field("useGravity", useGravity);
  r.Field("isKinematic", isKinematic);
  r.Field("velocity", velocity);
}

void Rigidbody::Attached() {
  GetWorld().bodies.push_back(this);
  if (!Object().body_) {
    Object().body_ = this;
    GameObject::FateChanged();
  }
}
void Rigidbody::Detached() {
  EraseOne(GetWorld().bodies, this);
  if (Object().body_ == this) {
    Object().body_ = nullptr;
    GameObject::FateChanged();
  }
}

// ---- Collider ----

Rigidbody* Collider::AttachedBody() const {
  for (const GameObject* o = &Object(); o; o = o->Parent())
    if (auto* body = o->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

void Collider::Attached() {
  World& w = GetWorld();
  serial_ = w.GetPhysics().nextSerial_++;
  w.colliders.push_back(this);
  w.liveColliders.Reserve(w.colliders.size());
}

void Collider::Detached() {
  World& w = GetWorld();
  w.GetPhysics().Forget(*this);
  w.GetPhysics().Scrub(*this);
  World::KeepListed(w.liveColliders, *this, false);
  EraseOne(w.colliders, this);
}

void Collider::LivenessChanged() {
  World::KeepListed(GetWorld().liveColliders, *this, IsLive());
}

void Collider::OnDisable() {
  GetWorld().GetPhysics().Forget(*this);
}

// ---- Physics ----

Physics::Physics(World& world) : world_(world) {
  for (auto& m : layerMask_) m = ~0u;
  previous_.reserve(kReservePairs);
  current_.reserve(kReservePairs);
  events_.reserve(kReservePairs * 2);
  live_.reserve(kReserveColliders);
  volumes_.reserve(kReserveColliders);
  owned_.reserve(kReserveBodies * 4);
  others_.reserve(kReserveColliders);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("collision layers run from 0 to 31, got " + std::to_string(a) + " and " +
               std::to_string(b));
    return;
  }
  if (collide) {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  } else {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  }
}

// A collider on a layer outside 0..31 touches nothing.
bool Physics::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (layerMask_[a] >> b) & 1u;
}

void Physics::Integrate(float dt) {
  const auto& bodies = world_.bodies;
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody& rb = *bodies[i];
    if (rb.IsLive() && !rb.isKinematic) {
      const float invMass = 1.0f / std::max(rb.mass, kMinMass);
      Vec3 v = rb.velocity;
      if (rb.useGravity) v += gravity * dt;
      v += rb.PendingForce() * (invMass * dt) + rb.PendingImpulse() * invMass;
      v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
      if (rb.constraints.freezeX) v.x = 0;
      if (rb.constraints.freezeY) v.y = 0;
      if (rb.constraints.freezeZ) v.z = 0;
      rb.velocity = v;
      GameObject& o = rb.Object();
      o.SetPosition(o.Position() + v * dt);
    }
    rb.ClearForces();
  }
}

Rigidbody* Physics::LookUpBody(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (Rigidbody* body = o->Body()) return body;
  return nullptr;
}

namespace {
// A sphere around everything a collider can cover, from cached transform
// values only: the broad phase's first, cheapest question.
void ReachSphere(const Collider& c, Vec3& center, float& radius) {
  using S = Collider::Shape;
  const GameObject& o = c.Object();
  const float scale = MaxAbs(o.LossyScale());
  float local = 0;
  Vec3 offset = c.center;
  switch (c.GetShape()) {
    case S::Sphere:
      local = std::max(static_cast<const SphereCollider&>(c).radius, 0.0f);
      break;
    case S::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      local = std::max(std::max(k.radius, 0.0f), 0.5f * std::abs(k.height));
      break;
    }
    case S::Box:
      local = 0.5f * glm::length(static_cast<const BoxCollider&>(c).size);
      break;
    case S::Mesh:
      if (const MeshRef& m = static_cast<const MeshCollider&>(c).mesh) {
        offset += m->bounds.Center();
        local = m->boundsRadius;
      }
      break;
  }
  center = o.Position();
  radius = (glm::length(offset) + local) * scale;
}

bool SphereTouchesBox(Vec3 c, float r, const Bounds& b) {
  const Vec3 d = glm::max(glm::max(b.min - c, c - b.max), Vec3(0));
  return glm::dot(d, d) <= r * r;
}
}  // namespace

bool Physics::ComputeVolume(Collider& c, Volume& v) const {
  using S = Collider::Shape;
  const GameObject& o = c.Object();
  const Quat rot = o.Rotation();
  const Vec3 scale = glm::abs(o.LossyScale());
  const glm::mat3 m = glm::mat3_cast(rot);
  v.axis[0] = m[0];
  v.axis[1] = m[1];
  v.axis[2] = m[2];
  v.kind = c.GetShape();
  Bounds& box = v.bounds;
  switch (c.GetShape()) {
    case S::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(c);
      v.center = o.TransformPoint(c.center);
      v.radius = std::max(s.radius, 0.0f) * MaxAbs(scale);
      box.min = v.center - Vec3(v.radius);
      box.max = v.center + Vec3(v.radius);
      return true;
    }
    case S::Capsule: {
      const auto& s = static_cast<const CapsuleCollider&>(c);
      const int d = s.direction >= 0 && s.direction <= 2 ? s.direction : 1;
      const float cross = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      v.center = o.TransformPoint(c.center);
      v.radius = std::max(s.radius, 0.0f) * cross;
      const float halfLine = std::max(0.5f * s.height * scale[d] - v.radius, 0.0f);
      v.p0 = v.center - v.axis[d] * halfLine;
      v.p1 = v.center + v.axis[d] * halfLine;
      box.min = glm::min(v.p0, v.p1) - Vec3(v.radius);
      box.max = glm::max(v.p0, v.p1) + Vec3(v.radius);
      return true;
    }
    case S::Box:
    case S::Mesh: {
      Vec3 localCenter = c.center;
      Vec3 localHalf;
      if (c.GetShape() == S::Box) {
        localHalf = glm::abs(static_cast<const BoxCollider&>(c).size) * 0.5f;
      } else {
        const MeshRef& mesh = static_cast<const MeshCollider&>(c).mesh;
        if (!mesh) {
          box.min = box.max = o.Position();
          return false;
        }
        localCenter += mesh->bounds.Center();
        localHalf = glm::abs(mesh->bounds.Extents());
      }
      v.kind = S::Box;
      v.center = o.TransformPoint(localCenter);
      v.half = localHalf * scale;
      const Vec3 reach = glm::abs(v.axis[0]) * v.half.x + glm::abs(v.axis[1]) * v.half.y +
                         glm::abs(v.axis[2]) * v.half.z;
      box.min = v.center - reach;
      box.max = v.center + reach;
      return true;
    }
  }
  return false;
}

void Physics::AddPair(Collider* x, Collider* y) {
  if (x->Serial() > y->Serial()) std::swap(x, y);
  const uint64_t key = (uint64_t(x->Serial()) << 32) | y->Serial();
  current_.push_back({x, y, key, x->isTrigger || y->isTrigger});
}

void Physics::DetectAndDeliver() {
  previous_.swap(current_);
  current_.clear();

  live_.clear();
  volumes_.clear();
  owned_.clear();
  if (world_.bodies.empty()) {
    events_.clear();
    DeliverDiff();
    return;
  }

  // Pass 1: the colliders that belong to bodies; together they bound where
  // any contact can be.
  Bounds reach{};
  bool anyOwned = false;
  others_.clear();
  for (Collider* c : world_.liveColliders) {
    // One walk up the tree answers both questions: is any ancestor going
    // away, and which body is nearest. Its answer is kept until the
    // collider's chain of ancestors or anything's fate changes.
    if (!c->IsLive()) continue;
    const GameObject& object = c->Object();
    if (c->walkedChain_ != object.ChainStamp() || c->walkedFate_ != GameObject::FateStamp()) {
      Rigidbody* found = nullptr;
      bool doomed = false;
      for (const GameObject* o = &object; o && !doomed; o = o->Parent()) {
        doomed = o->PendingDestroy();
        if (!found) found = o->Body();
      }
      c->walkedBody_ = found;
      c->walkedDoomed_ = doomed;
      c->walkedChain_ = object.ChainStamp();
      c->walkedFate_ = GameObject::FateStamp();
    }
    if (c->walkedDoomed_) continue;
    Rigidbody* body = c->walkedBody_;
    if (!body) {
      others_.push_back(c);
      continue;
    }
    Volume v{};
    const bool solid = ComputeVolume(*c, v);
    c->worldBounds_ = v.bounds;
    if (!solid) continue;
    v.layer = c->layer;
    v.body = body;
    reach.min = anyOwned ? glm::min(reach.min, v.bounds.min) : v.bounds.min;
    reach.max = anyOwned ? glm::max(reach.max, v.bounds.max) : v.bounds.max;
    anyOwned = true;
    owned_.push_back(uint32_t(live_.size()));
    live_.push_back(c);
    volumes_.push_back(v);
  }
  // Pass 2: the rest, skipping at once those whose reach sphere misses that
  // box (nearly all of them); their bounds stay that loose sphere's box.
  if (anyOwned) {
    for (Collider* c : others_) {
      Vec3 center;
      float radius;
      ReachSphere(*c, center, radius);
      if (!SphereTouchesBox(center, radius, reach)) {
        c->worldBounds_ = {center - Vec3(radius), center + Vec3(radius)};
        continue;
      }
      Volume v{};
      const bool solid = ComputeVolume(*c, v);
      c->worldBounds_ = v.bounds;
      if (!solid) continue;
      v.layer = c->layer;
      v.body = nullptr;
      live_.push_back(c);
      volumes_.push_back(v);
    }
  }

  // Body-owned colliders against everything; a pair of two owned colliders is
  // taken once, from the lower index. The bounds test comes first: it rejects
  // nearly everything and reads only the contiguous volume list.
  const uint32_t count = uint32_t(volumes_.size());
  for (uint32_t i : owned_) {
    const Volume& vi = volumes_[i];
    for (uint32_t j = 0; j < count; ++j) {
      const Volume& vj = volumes_[j];
      if (!BoundsTouch(vi.bounds, vj.bounds)) continue;
      if (j == i || vj.body == vi.body || (vj.body && j < i)) continue;
      if (!LayersCollide(vi.layer, vj.layer)) continue;
      if (VolumesOverlap(vi, vj)) AddPair(live_[i], live_[j]);
    }
  }
  std::sort(current_.begin(), current_.end());
  DeliverDiff();
}

// Merges this step's pairs with the previous step's and delivers the events.
void Physics::DeliverDiff() {
  // Merge with the previous step; a pair whose kind flipped between trigger
  // and solid ends and begins again. A pair that vanished because one side was
  // switched off was forgotten already (OnDisable) or fails the check at
  // delivery: it ends without an Exit, as in other engines.
  events_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      const Pair& p = previous_[i++];
      events_.push_back({p.a, p.b, Phase::Exit, p.trigger});
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      const Pair& p = current_[j++];
      events_.push_back({p.a, p.b, Phase::Enter, p.trigger});
    } else {
      const Pair& was = previous_[i++];
      const Pair& now = current_[j++];
      if (was.trigger == now.trigger) {
        events_.push_back({now.a, now.b, Phase::Stay, now.trigger});
      } else {
        events_.push_back({was.a, was.b, Phase::Exit, was.trigger});
        events_.push_back({now.a, now.b, Phase::Enter, now.trigger});
      }
    }
  }

  // Handlers may switch objects and colliders off, move things or add
  // components: the events are already fixed. Destruction inside a frame
  // waits for its end; outside one, Forget scrubs the events it would leave
  // dangling.
  for (size_t k = 0; k < events_.size(); ++k) Deliver(k);
  events_.clear();
}

void Physics::Deliver(size_t index) {
  const Event e = events_[index];
  if (!e.a || !e.b || !InPlay(*e.a) || !InPlay(*e.b)) return;
  const Hook hook = HookFor(e.trigger, int(e.phase));
  Notify(e.a->Object(), *e.b, hook);
  if (!events_[index].a || !events_[index].b) return;  // destroyed by the first side
  Notify(e.b->Object(), *e.a, hook);
}

void Physics::Forget(const Collider& c) {
  auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
  current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
}

void Physics::Scrub(const Collider& c) {
  for (Event& e : events_)
    if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

}  // namespace engine
