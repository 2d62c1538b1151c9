// Placeholder bodies until this system is written; replace the whole file.
#include "engine/Animator.h"
#include "engine/World.h"

namespace engine {
AnimState& Animator::AddState(std::string name, float length, bool loop) {
  states.push_back({std::move(name), length, loop, {}, {}});
  return states.back();
}
void Animator::Play(std::string_view) { ++playCount_; }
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
}  // namespace engine
