#include "game/hits/CrystalCollection.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/menus/AudioManager.h"
#include "game/menus/Vibration.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/ParticleDestroyer.h"

namespace game {

void CrystalCollection::OnEnable() {
  PickupFlight::OnEnable();
  counted_ = false;
  chimed_ = false;
}

bool CrystalCollection::TakeCount() {
  // Touch, lose, touch again: the first call returns true, the second false, until OnEnable clears
  // the flag.
  if (counted_) return false;
  counted_ = true;
  return true;
}

void CrystalCollection::Finish() {
  // A crystal pulled from a magnet's wide sphere often shrinks away before it
  // touches the plane's body: the one it flew to counts it as it chimes.
  if (!counted_) {
    engine::GameObject* plane = FlyingTo() ? FlyingTo() : (Switched ? Wright : Plane);
    if (auto* counter = plane ? plane->GetComponent<PlaneCrystalCollection>() : nullptr;
        counter && TakeCount())
      counter->CountCrystal();
  }
  chimed_ = true;
  if (const AudioManager* am = AudioManager::AMInstance)
    if (am->CrystalSource && am->CrystalCollection)
      am->CrystalSource->PlayOneShot(am->CrystalCollection);
  engine::GameObject& self = Object();
  if (CollectionParticleSystem) {
    ObjectPooler* pooler = ObjectPooler::Instance;
    const std::string& name = CollectionParticleSystem.name;
    if (!pooler || !pooler->SpawnFromPool(name, self.Position(), self.Rotation()))
      // A copy made outside the pool removes itself, so bursts cannot pile up.
      GetWorld()
          .Instantiate(CollectionParticleSystem, self.Position(), self.Rotation())
          .AddComponent<ParticleDestroyer>();
  }
  self.SetActive(false);
}

// Crystals come in lines: the shortest pulse, so a line reads as a ripple.
int CrystalCollection::PulseMs() const {
  return vibration::kCrystalMs;
}

void CrystalCollection::ReflectParticleSystem(engine::Reflector& r) {
  r.Value("CollectionParticleSystem", [this] {
    return CollectionParticleSystem ? engine::Json(CollectionParticleSystem.name)
                                    : engine::Json(nullptr);
  });
}

}  // namespace game
