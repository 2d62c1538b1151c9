#pragma once
// On the plane's invincibility halo: an obstacle the halo touches is removed,
// with a bang during a run and silently in the menu. Nothing is scored.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace game {

class ObjectPooler;

class InvincibiltyExplosions final : public engine::Component {
  SKY_COMPONENT(InvincibiltyExplosions)
 public:
  engine::AudioSource* SFXSource = nullptr;
  engine::AudioClipRef Explosion;
  ObjectPooler* OPI = nullptr;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
