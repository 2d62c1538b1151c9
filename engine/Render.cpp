// Placeholder bodies until this system is written; replace the whole file.
#include "engine/Render.h"
#include "engine/World.h"

namespace engine {
bool ColorsEqual(const Color& a, const Color& b) {
  const Vec4 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
Material& Renderer::GetMaterial() {
  if (!own_) own_ = sharedMaterial ? *sharedMaterial : Material{};
  return *own_;
}
void Renderer::SetMaterial(const Material& m) { own_ = m; }
const Material* Renderer::EffectiveMaterial() const { return own_ ? &*own_ : sharedMaterial.get(); }
Bounds Renderer::WorldBounds() const { return {}; }
void Renderer::Reflect(Reflector&) {}
void Renderer::Attached() {}
void Renderer::Detached() {}
void Camera::Attached() {}
void Camera::Detached() {}
void Camera::Shake(float, float) {}
void TrailRenderer::Attached() {}
void TrailRenderer::Detached() {}
void ParticleSystem::Attached() {}
void ParticleSystem::Detached() {}
void ParticleSystem::OnEnable() {}
void ParticleSystem::Play() { playing_ = true; }
void LightningBolt::Trigger() {}
void UpdateVisibility(World&) {}
void UpdateTrails(World&) {}
}  // namespace engine
