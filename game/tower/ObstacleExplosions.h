#pragma once
// On every obstacle: the boost sphere or the shield bubble reaching it scores
// it (the sphere or bubble removes it on its own side) with a burst in its
// colour; a mine blast's obstacle-clearing volume bursts it away unscored.

#include "engine/Component.h"
#include "engine/Render.h"

namespace game {

class GameManager;
class ObjectPooler;

class ObstacleExplosions final : public engine::Component {
  SKY_COMPONENT(ObstacleExplosions)
 public:
  engine::Renderer* ObstacleRenderer = nullptr;
  engine::MaterialRef ObstacleMaterial;  // nothing reads it
  ObjectPooler* OPI = nullptr;
  GameManager* GMI = nullptr;
  engine::Color ObstacleColor{0};  // the last colour read from this obstacle

  void OnStart() override;
  // What the bubble or the boost sphere calls before it removes this
  // obstacle: switched off first, the obstacle would not hear the contact
  // itself. The same contact heard twice in one step counts once.
  void Reached(engine::Collider& by);
  void OnTriggerEnter(engine::Collider& other) override;
  void Reflect(engine::Reflector& r) override;

 private:
  void Burst(engine::Vec3 at);
  const engine::Collider* lastBy_ = nullptr;  // the last sphere or bubble heard, and in which step
  int64_t lastStep_ = -1;
};

}  // namespace game
