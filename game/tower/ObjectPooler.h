#pragma once
// Obstacles, pick-ups, mines and bursts come and go all the time, so nothing of
// that kind is created during play: at its first frame the pooler makes a fixed
// number of copies of each kind and hands them out again and again, oldest
// first. It also lists the renderers of every pooled obstacle and burst, which
// the colour logic walks to repaint them.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace game {

class ObjectPooler final : public engine::Component {
  SKY_COMPONENT(ObjectPooler)
 public:
  // One pool definition, set in the scene.
  struct Pool {
    std::string tag;  // the pool tag; unique among the pools
    // What each copy is made from (`template` itself is a C++ keyword).
    engine::ObjectTemplate Template;
    int size = 0;  // number of copies, fixed for the life of the scene
  };

  // A fixed ring of copies: the front is handed out and then becomes the back,
  // so handing out never allocates and a copy comes round again only after all
  // the others of its pool.
  class PoolQueue {
   public:
    size_t Count() const { return objects_.size(); }
    bool Empty() const { return objects_.empty(); }
    // i = 0 is the front; null past the end.
    engine::GameObject* At(size_t i) const {
      return i < objects_.size() ? objects_[(front_ + i) % objects_.size()] : nullptr;
    }
    engine::GameObject* Front() const { return At(0); }
    // Moves the front to the back.
    void Rotate() {
      if (!objects_.empty()) front_ = (front_ + 1) % objects_.size();
    }
    // Building only: appends a copy at the back.
    void Reserve(size_t n) { objects_.reserve(n); }
    void PushBack(engine::GameObject* o) {
      if (front_ == 0) {
        objects_.push_back(o);
      } else {
        objects_.insert(objects_.begin() + std::ptrdiff_t(front_), o);
        ++front_;
      }
    }

   private:
    std::vector<engine::GameObject*> objects_;
    size_t front_ = 0;
  };

  static ObjectPooler* Instance;

  std::vector<Pool> Pools;
  // Built at the first frame; one ring per pool tag. Looked up by string_view
  // without building a string.
  std::map<std::string, PoolQueue, std::less<>> PoolDictionary;
  // Renderers of every pooled copy tagged "Obstacle" / "ObstacleParticle", in
  // creation order.
  std::vector<engine::Renderer*> ObstacleRenderers;
  std::vector<engine::Renderer*> ObstacleParticleRenderers;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // Builds the pools in list order. A second pool with a tag already built is
  // a configuration error: it is reported and building stops there.
  void BuildPools();

  // The four hand-outs: the front copy of the tag's pool is activated, placed
  // at the world position and then the world rotation given, optionally put
  // under `parent` (keeping that world pose) and moved to the back of its
  // ring. An unknown tag, or a pool without copies, hands out nothing.
  engine::GameObject* SpawnFromPool(std::string_view tag, engine::Vec3 position,
                                    engine::Quat rotation);
  engine::GameObject* SpawnObstacleFromPool(std::string_view tag, engine::Vec3 position,
                                            engine::Quat rotation, engine::GameObject* parent);
  engine::GameObject* SpawnCollectibleFromPool(std::string_view tag, engine::Vec3 position,
                                               engine::Quat rotation, engine::GameObject* parent);
  engine::GameObject* SpawnObstacleParticleFromPool(std::string_view tag, engine::Vec3 position,
                                                    engine::Quat rotation);
  // Gives `colour` to every burst waiting in the pool (material and sparks); a
  // burst still playing keeps the colour it was spawned with.
  void TintIdleBursts(const engine::Color& colour);

  // Pooled copies stay children of whatever they were last handed to, so a
  // tower chunk's child list could keep growing for a while. This makes room
  // in `parent`'s list for every pooled copy at once, so hand-outs under it
  // never allocate. Call after the pools are built.
  void ReserveParentSlots(engine::GameObject& parent);

  // Number of pooled copies over all pools.
  size_t CopyCount() const;

 private:
  engine::GameObject* HandOut(std::string_view tag, engine::Vec3 position, engine::Quat rotation,
                              bool reparent, engine::GameObject* parent);
};

}  // namespace game
