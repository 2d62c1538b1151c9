// The small logic of the render-side models: materials, the camera and its
// frustum, visibility, trails and particle bursts. Nothing here draws; render/
// reads these models. The visibility pass runs over every renderer each frame,
// so it computes the frustum once and skips renderers that stay switched off.
#include "engine/Render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <glm/ext/matrix_transform.hpp>

#include "engine/CameraView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

namespace {

constexpr std::string_view kBaseColor = "_BaseColor";
constexpr std::string_view kBaseMap = "_BaseMap";

template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// The frustum's planes by component, four to a vector, padded to eight with
// planes that pass everything, so the tests below take all planes in a few
// wide operations: per plane the same products and sums, in the same order,
// as one plane at a time, so the same bits and the same answers.
using Floats = float __attribute__((vector_size(16)));
using Masks = int __attribute__((vector_size(16)));

struct PlaneLanes {
  Floats x[2], y[2], z[2], w[2];
  explicit PlaneLanes(const Frustum& f) {
    for (int i = 0; i < 8; ++i) {
      const Vec4 p = i < 6 ? f.planes[i] : Vec4(0, 0, 0, std::numeric_limits<float>::max());
      x[i / 4][i % 4] = p.x;
      y[i / 4][i % 4] = p.y;
      z[i / 4][i % 4] = p.z;
      w[i / 4][i % 4] = p.w;
    }
  }
  static bool Any(Masks m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
  // a where the mask is set, else b: a choice of bits, no arithmetic.
  static Floats Pick(Masks m, float a, float b) {
    const Masks bitsA = (Masks)Floats{a, a, a, a}, bitsB = (Masks)Floats{b, b, b, b};
    return (Floats)((m & bitsA) | (~m & bitsB));
  }
  // Frustum::Touches, all planes at once: the box's corner furthest along
  // each plane's normal, out when it is still behind the plane.
  bool Touches(const Bounds& b) const {
    Masks out{};
    for (int h = 0; h < 2; ++h) {
      const Floats fx = Pick(x[h] >= 0, b.max.x, b.min.x);
      const Floats fy = Pick(y[h] >= 0, b.max.y, b.min.y);
      const Floats fz = Pick(z[h] >= 0, b.max.z, b.min.z);
      out |= x[h] * fx + y[h] * fy + z[h] * fz + w[h] < 0;
    }
    return !Any(out);
  }
};

// A sphere around the renderer's mesh bounds answers most cases cheaply:
// wholly outside a plane (unseen) or wholly inside all six (seen); only the
// rest need the box test.
bool Sees(const PlaneLanes& lanes, const Renderer& r) {
  const GameObject& o = r.Object();
  const Vec3 s = glm::abs(o.LossyScale());
  const float radius = r.mesh->boundsRadius * std::max(s.x, std::max(s.y, s.z));
  const Vec3 local = r.mesh->bounds.Center();
  // Most meshes are built around their origin: skip the rotation then.
  const Vec3 c = local == Vec3(0) ? o.Position() : o.TransformPoint(local);
  Masks out{}, straddles{};
  for (int h = 0; h < 2; ++h) {
    const Floats d = lanes.x[h] * c.x + lanes.y[h] * c.y + lanes.z[h] * c.z + lanes.w[h];
    out |= d < -radius;
    straddles |= d < radius;
  }
  if (PlaneLanes::Any(out)) return false;
  return !PlaneLanes::Any(straddles) || lanes.Touches(r.WorldBounds());
}

void SendUnseen(GameObject& object) {
  const auto& comps = object.Components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i)
    if (comps[i]->IsLive()) comps[i]->OnUnseen();
}

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

bool ColorsEqual(const Color& a, const Color& b) {
  const Vec4 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

DrawnLook ResolvePaletteLook(const PaletteLook& look, const Color& color, int materialPattern) {
  DrawnLook out{color, materialPattern};
  const int n = std::min(look.count, PaletteLook::kMax);
  for (int i = 0; i < n; ++i) {
    const Vec3 d = Vec3(color) - Vec3(look.colors[i]);
    if (glm::dot(d, d) >= 1e-10f) continue;
    out.color = Color(Vec3(look.shown[i]), color.w);
    if (look.patterns && materialPattern == 0) out.pattern = i % PaletteLook::kPatterns + 1;
    break;
  }
  return out;
}

namespace {
uint32_t NextTextureId() {
  static std::atomic<uint32_t> nextId{1};
  return nextId++;
}
}  // namespace

const std::vector<uint8_t>& Texture::Pixels() const {
  if (paint) {
    rgba = paint();
    paint = nullptr;
    if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
      Log::Error("texture " + name + ": painted " + std::to_string(rgba.size()) + " bytes for " +
                 std::to_string(width) + " x " + std::to_string(height) + " pixels");
      rgba.clear();
    }
  }
  return rgba;
}

TextureRef MakePaintedTexture(std::string name, int width, int height,
                              std::function<std::vector<uint8_t>()> paint) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->paint = std::move(paint);
  t->id = NextTextureId();
  return t;
}

TextureRef MakeTexture(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::Error("texture " + name + ": " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + " x " + std::to_string(height) + " pixels");
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->rgba = std::move(rgba);
  t->id = NextTextureId();
  return t;
}

// ---- Material ----

Color Material::GetColor(std::string_view property) const {
  return property == kBaseColor ? baseColor : Color(0);
}

void Material::SetColor(std::string_view property, const Color& c) {
  if (property == kBaseColor) baseColor = c;
}

TextureRef Material::GetTexture(std::string_view property) const {
  return property == kBaseMap ? baseMap : nullptr;
}

void Material::SetTexture(std::string_view property, TextureRef t) {
  if (property == kBaseMap) baseMap = std::move(t);
}

// ---- Renderer ----

Material& Renderer::GetMaterial() {
  if (!own_) own_ = sharedMaterial ? *sharedMaterial : Material{};
  return *own_;
}

void Renderer::SetMaterial(const Material& m) {
  own_ = m;
}

const Material* Renderer::EffectiveMaterial() const {
  return own_ ? &*own_ : sharedMaterial.get();
}

Bounds Renderer::WorldBounds() const {
  const GameObject& o = Object();
  if (!mesh) {
    const Vec3 p = o.Position();
    return {p, p};
  }
  // The box around the 8 transformed corners, from the center and the
  // absolute matrix columns (the same box, without the corners).
  const Mat4& m = o.LocalToWorld();
  const Vec3 c = Vec3(m * Vec4(mesh->bounds.Center(), 1));
  const Vec3 e = mesh->bounds.Extents();
  const Vec3 reach =
      glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
  return {c - reach, c + reach};
}

void TrailRenderer::Reflect(Reflector& r) {
  r.Field("emitting", emitting);
  r.Field("lifetime", lifetime);
  r.Field("width", width);
  r.Field("edgeWidth", edgeWidth);
}

void Renderer::Reflect(Reflector& r) {
  r.Field("transparentQueue", transparentQueue);
  r.Field("rimLight", rimLight);
  r.Field("castsContactShadow", castsContactShadow);
  r.Value("visible", [this] { return Json(seen_); });
}

void Renderer::Attached() {
  World& w = GetWorld();
  w.renderers.push_back(this);
  w.liveRenderers.Reserve(w.renderers.size());
}
void Renderer::Detached() {
  World& w = GetWorld();
  World::KeepListed(w.liveRenderers, *this, false);
  EraseOne(w.renderers, this);
}
// Listed while live, and after that until the visibility pass has sent the
// OnUnseen it owes (UpdateVisibility takes it off then).
void Renderer::LivenessChanged() {
  if (IsLive() || !seen_) World::KeepListed(GetWorld().liveRenderers, *this, IsLive());
}

// ---- Camera ----

void Camera::Attached() {
  World& w = GetWorld();
  w.cameras.push_back(this);
  if (!w.mainCamera) w.mainCamera = this;
}

void Camera::Detached() {
  World& w = GetWorld();
  EraseOne(w.cameras, this);
  if (w.mainCamera == this) w.mainCamera = w.cameras.empty() ? nullptr : w.cameras.front();
}

void Camera::Shake(float magnitude, float duration) {
  if (!(duration > 0)) return;
  shakeMagnitude_ = std::fabs(magnitude);
  shakeDuration_ = duration;
  shakeRemaining_ = duration;
}

void Camera::AdvanceShake(float dt) {
  if (shakeRemaining_ > 0 && dt > 0) shakeRemaining_ -= dt;
  if (shakeRemaining_ <= 0) {
    shakeRemaining_ = 0;
    shakeOffset_ = Vec3(0);
    return;
  }
  // xorshift32: the camera's own sequence, so shaking never shifts the game's draws.
  auto next = [this] {
    uint32_t x = shakeState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    shakeState_ = x;
    return float(x >> 8) * (2.0f / 16777215.0f) - 1.0f;  // [-1, 1]
  };
  Vec3 jitter(next(), next(), next());
  const float len = glm::length(jitter);
  if (len > 1) jitter /= len;
  shakeOffset_ = jitter * (shakeMagnitude_ * shakeRemaining_ / shakeDuration_);
}

Mat4 Camera::View() const {
  const GameObject& o = Object();
  const Vec3 eye = o.Position() + shakeOffset_;
  return glm::lookAtLH(eye, eye + o.Forward(), o.Up());
}

Mat4 Camera::SteadyView() const {
  const GameObject& o = Object();
  const Vec3 eye = o.Position();
  return glm::lookAtLH(eye, eye + o.Forward(), o.Up());
}

Mat4 Camera::Projection() const {
  return ProjectionAt(*this, aspect);
}

bool Camera::SeesBounds(const Bounds& worldBounds) const {
  return Frustum::Of(SteadyViewProjection(*this, aspect)).Touches(worldBounds);
}

// ---- TrailRenderer ----

void TrailRenderer::Attached() {
  World& w = GetWorld();
  w.trails.push_back(this);
  w.liveTrails.Reserve(w.trails.size());
}
void TrailRenderer::Detached() {
  World& w = GetWorld();
  World::KeepListed(w.liveTrails, *this, false);
  EraseOne(w.trails, this);
}
void TrailRenderer::LivenessChanged() {
  World::KeepListed(GetWorld().liveTrails, *this, IsLive());
}

float TrailRenderer::PointAge(int i, double now) const {
  return float(now - points_[(head_ + kMaxPoints - count_ + i) % kMaxPoints].time);
}

void TrailRenderer::Update(double now) {
  if (emitting) {
    const Vec3 p = Object().Position();
    const bool moved = count_ == 0 || glm::distance(p, Point(count_ - 1)) > minVertexDistance;
    if (moved) {
      points_[head_] = {p, now};
      head_ = (head_ + 1) % kMaxPoints;
      if (count_ < kMaxPoints) ++count_;
    }
  }
  // The oldest point sits at index 0; dropping it is one step of the count.
  while (count_ > 0 && now - points_[(head_ + kMaxPoints - count_) % kMaxPoints].time > lifetime)
    --count_;
}

void UpdateTrails(World& world) {
  const double now = world.time.time;
  for (TrailRenderer* trail : world.liveTrails)
    if (trail->IsLive()) trail->Update(now);
}

// ---- ParticleSystem, LightningBolt ----

void ParticleSystem::Attached() {
  GetWorld().particles.push_back(this);
}
void ParticleSystem::Detached() {
  EraseOne(GetWorld().particles, this);
}

// Built-ins get no frame calls, but OnEnable still reaches them.
void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  startTime_ = GetWorld().time.time;
  ++plays_;
  seed_ = Mix(Object().Id() * 0x9E3779B1u + plays_);
  if (seed_ == 0) seed_ = 1;
  playing_ = true;
}

void LightningBolt::Attached() {
  GetWorld().bolts.push_back(this);
}
void LightningBolt::Detached() {
  EraseOne(GetWorld().bolts, this);
}

void LightningBolt::Trigger() {
  triggeredAt_ = GetWorld().time.time;
}

// ---- visibility ----

void UpdateVisibility(World& world) {
  Camera* cam = world.mainCamera;
  if (!cam) return;
  cam->AdvanceShake(world.time.unscaledDeltaTime);
  const bool cameraLive = cam->IsLive();
  Frustum frustum{};
  if (cameraLive) frustum = Frustum::Of(SteadyViewProjection(*cam, cam->aspect));
  const PlaneLanes lanes(frustum);

  // Only the listed renderers: the live ones and those owed an OnUnseen.
  // Handlers switch objects on and off and add renderers meanwhile; the
  // walk still visits, in attach order, every renderer listed when its turn
  // comes, as a walk over all of them would.
  auto& list = world.liveRenderers;
  list.Rewind();
  while (Renderer* r = list.Next()) {
    const bool live = r->IsLive();
    const bool seen = live && cameraLive && r->mesh && Sees(lanes, *r);
    if (seen != r->seen_) {
      r->seen_ = seen;
      if (!seen) SendUnseen(r->Object());
    }
    // Its OnUnseen sent (or never owed): off the list until it is live again.
    if (!r->seen_ && !r->IsLive()) World::KeepListed(list, *r, false);
  }
}

}  // namespace engine
