// Temporary bodies for the engine systems being written; each moves to its own
// file (Physics.cpp, Render.cpp, Animator.cpp, Audio.cpp, UI.cpp) and leaves here.
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
// Physics
Physics::Physics(World& world) : world_(world) {
  // Each mask starts with all bits of an unsigned int set, in line with LayersCollide answering
  // true for every pair.
  for (auto& m : layerMask_) m = ~0u;
}
void Physics::SetLayerCollision(int, int, bool) {}
bool Physics::LayersCollide(int, int) const { return true; }
void Physics::Integrate(float) {}
void Physics::DetectAndDeliver() {}
void Physics::Forget(const Collider&) {}
// ForceMode::Force adds to force_ and every other mode to impulse_. Both are running sums: (1,0,0)
// followed by (2,0,0) adds (3,0,0).
void Rigidbody::AddForce(Vec3 f, ForceMode mode) { (mode == ForceMode::Force ? force_ : impulse_) += f; }
void Rigidbody::Reflect(Reflector&) {}
void Rigidbody::Attached() { GetWorld().bodies.push_back(this); }
void Rigidbody::Detached() {}
Rigidbody* Collider::AttachedBody() const { return nullptr; }
void Collider::Attached() {}
void Collider::Detached() {}
// Render
bool ColorsEqual(const Color& a, const Color& b) {
  const Vec4 d = a - b;
  // Compares the squared distance, so no square root is needed: the limit is a distance of 1e-5.
  // One channel off by 0.001 gives 1e-6 and counts as different.
  return glm::dot(d, d) < 1e-10f;
}
Material& Renderer::GetMaterial() {
  // The first call copies the shared material, or a default one if there is none. Later calls
  // return that same copy, so edits through it leave sharedMaterial unchanged.
  if (!own_) own_ = sharedMaterial ? *sharedMaterial : Material{};
  return *own_;
}
void Renderer::SetMaterial(const Material& m) { own_ = m; }
// The renderer's own copy wins over the shared one. The result is null when neither is set, and it
// does not pass ownership.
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
// Animator
AnimState& Animator::AddState(std::string name, float length, bool loop) {
  // Names are not checked for duplicates; adding one twice makes two entries.
  states.push_back({std::move(name), length, loop, {}, {}});
  return states.back();
}
void Animator::Play(std::string_view) { ++playCount_; }
// A negative current_ means no state and gives an empty view. Otherwise the view points into the
// state's own name, so it must not outlive that entry.
std::string_view Animator::CurrentState() const { return current_ >= 0 ? std::string_view(states[size_t(current_)].name) : std::string_view(); }
void Animator::SetFloat(std::string_view, float) {}
void Animator::SetFloat(std::string_view, float, float, float) {}
float Animator::GetFloat(std::string_view) const { return 0; }
void Animator::SetBool(std::string_view, bool) {}
bool Animator::GetBool(std::string_view) const { return false; }
void Animator::AddFloat(std::string, float) {}
void Animator::AddBool(std::string, bool) {}
void Animator::Advance(float) {}
void Animator::Reflect(Reflector&) {}
void Animator::Attached() {}
void Animator::Detached() {}
void Animator::OnEnable() {}
void AdvanceAnimators(World&, float) {}
// Audio
AudioMixer::AudioMixer() {}
bool AudioMixer::SetFloat(std::string_view, float) { return true; }
// The output argument is left as the caller set it, and false says so.
bool AudioMixer::GetFloat(std::string_view, float&) const { return false; }
void AudioMixer::Expose(std::string, float) {}
float AudioMixer::GroupGain(std::string_view) const { return 1; }
void AudioMixer::FlushChanges(World&) {}
void AudioSource::Play() {}
void AudioSource::Stop() {}
void AudioSource::Pause() {}
void AudioSource::UnPause() {}
void AudioSource::PlayOneShot(const AudioClipRef&, float) {}
bool AudioSource::IsPlaying() const { return false; }
void AudioSource::Attached() {}
void AudioSource::Detached() {}
void AudioSource::OnEnable() {}
void AudioSource::OnDisable() {}
// UI
void UIElement::Attached() {}
void UIElement::Detached() {}
void Text::SetInt(long long v) { SetText(std::to_string(v)); }
void Text::Reflect(Reflector&) {}
void Button::Click() {
  // A button that is not interactable drops the click before any handler runs.
  if (!interactable) return;
  for (auto& f : onClick) f();
}
void Button::Reflect(Reflector&) {}
// With a range of 0 to 10, -3 becomes 0, 12 becomes 10 and 7 stays.
void Slider::SetValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
// An empty or inverted range gives 0, which avoids dividing by zero. With 10 to 20 and a value of
// 15 the result is 0.5.
float Slider::Normalized() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
void Slider::Reflect(Reflector&) {}
// held_ changes before the handlers run, so they already see the new state; Release keeps the same
// order.
void TouchControl::Press() { held_ = true; for (auto& f : onPress) f(); }
void TouchControl::Release() { held_ = false; for (auto& f : onRelease) f(); }
void ProcessInput(World&) {}
}  // namespace engine
