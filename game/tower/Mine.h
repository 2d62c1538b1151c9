#pragma once
// On each mine's body: a plane that flies straight into it sets it off at
// once. The blast (see MineDestroyer) is what kills, not the touch itself.

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace game {

// Sets a blast off at `position`: a copy from the pool named after the
// template when there is one (a blast every few seconds would otherwise
// allocate a whole object tree each time), else a fresh copy under `parent`.
// Then the bang (unless `quiet`) on the shared effects source and the
// camera's shake.
engine::GameObject* SetOffBlast(engine::World& world, const engine::ObjectTemplate& blast,
                                engine::Vec3 position, engine::Quat rotation,
                                engine::GameObject* parent, const engine::AudioClipRef& bang,
                                bool quiet, engine::Camera* shake);

class Mine final : public engine::Component {
  SKY_COMPONENT(Mine)
 public:
  static constexpr float kShakeMagnitude = 0.1f;
  static constexpr float kShakeTime = 0.1f;

  engine::ObjectTemplate MineExplosion;
  engine::Camera* Shake = nullptr;           // nothing reads it
  engine::AudioSource* SFXSource = nullptr;  // nothing reads it
  engine::AudioClipRef Explosion;
  engine::Camera* CSI = nullptr;  // the main camera, taken at the first frame

  void OnStart() override;
  void OnCollisionEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
