#include "game/hits/Magnet.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/menus/AudioManager.h"

namespace game {

Magnet* Magnet::instance = nullptr;
std::array<Magnet*, 4> Magnet::all_{};

void Magnet::OnCreate() {
  instance = this;
  // Takes the first empty slot of the four, so one cleared by OnDestroy is used again.
  auto free = std::find(all_.begin(), all_.end(), nullptr);
  if (free != all_.end()) *free = this;
}

void Magnet::OnDestroy() {
  if (instance == this) instance = nullptr;
  // Clears this component's slot, or StopAll would call into a destroyed object.
  std::replace(all_.begin(), all_.end(), this, static_cast<Magnet*>(nullptr));
}

void Magnet::StopAll() {
  for (Magnet* m : all_)
    if (m) m->StopMagnet();
}

void Magnet::FindCollider() {
  if (!Collider) Collider = GetComponent<engine::SphereCollider>();
}

void Magnet::OnStart() {
  FindCollider();
}

void Magnet::SetRadius(float r) {
  FindCollider();
  if (Collider) Collider->radius = r;
}

void Magnet::OnTriggerEnter(engine::Collider& other) {
  if (other.Object().Tag() == "Magnet") TakeMagnet();
}

void Magnet::TakeMagnet() {
  // The earlier routine has to go first: its ending would otherwise shrink the sphere in the
  // middle of the new spell. A second magnet therefore restarts the full time and does not add to
  // it.
  StopRoutine(Magnezz);
  Magnezz = StartRoutine(MagnetEnhancement());
}

engine::Routine Magnet::MagnetEnhancement() {
  if (MagnetRadius) MagnetRadius->SetActive(true);
  SetRadius(kWideRadius);
  co_await Wait(kHumAfter);
  if (MagnetSource) {
    MagnetSource->Play();
    // A pause in the very frame the hum was due holds it as it holds the rest:
    // started under the pause panel it played on until the magnet ran out.
    if (GetWorld().time.timeScale == 0) MagnetSource->Pause();
  }
  co_await Wait(kHumFor);
  if (MagnetSource) MagnetSource->Stop();
  co_await Wait(kFadeFor);
  if (AudioManager* am = AudioManager::AMInstance; am && am->SFXSource && am->MagnetDisengage)
    am->SFXSource->PlayOneShot(am->MagnetDisengage);
  SetRadius(kNormalRadius);
  if (MagnetRadius) MagnetRadius->SetActive(false);
}

void Magnet::StopMagnet() {
  if (!Magnezz) return;
  StopRoutine(Magnezz);
  // A stopped routine never reaches its closing lines, so the radius and the visual are put back
  // here.
  SetRadius(kNormalRadius);
  if (MagnetRadius) MagnetRadius->SetActive(false);
}

// The collection radius goes off at every death and retry; the wide sphere is
// left for StopMagnet or the next magnet to put right.
void Magnet::OnDisable() {
  // Taken apart with the world: the field and the hum may be gone already.
  if (Object().PendingDestroy()) return;
  if (MagnetSource) MagnetSource->Stop();
  if (!Magnezz) return;
  StopRoutine(Magnezz);
  if (MagnetRadius) MagnetRadius->SetActive(false);
}

void Magnet::Reflect(engine::Reflector& r) {
  r.Field("MagnetRadius", MagnetRadius);
  r.Field("MagnetSource", MagnetSource);
  r.Field("Magnezz", Magnezz);
  r.Field("Collider", Collider);
  r.Op("StopMagnet", this, &Magnet::StopMagnet);
  r.Op("TakeMagnet", this, &Magnet::TakeMagnet);
}

}  // namespace game
