/*
 * Builds a fixed set of inactive copies per tag at the start, then lends them out in rotation
 * instead of creating objects for each spawn. The four spawn methods all go through HandOut, which
 * takes the front copy of the tag's queue and moves it to the back. There is no call to give a
 * copy back: it stays in its queue while in use, and its user merely deactivates it. Until OnStart
 * has built the pools, requests return null.
 */
#include "game/tower/ObjectPooler.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Render.h"

namespace game {

ObjectPooler* ObjectPooler::Instance = nullptr;

void ObjectPooler::OnCreate() {
  Instance = this;
}

void ObjectPooler::OnStart() {
  BuildPools();
}

void ObjectPooler::OnDestroy() {
  // Only the registered pooler clears the pointer, so destroying an older one leaves a newer
  // registration intact.
  if (Instance == this) Instance = nullptr;
}

void ObjectPooler::BuildPools() {
  PoolDictionary.clear();
  engine::World& world = GetWorld();
  for (const Pool& pool : Pools) {
    // Checked before any copy is made, so a duplicate leaves no orphaned,
    // never-handed-out copies behind in the scene or in the renderer lists.
    if (PoolDictionary.find(pool.tag) != PoolDictionary.end()) {
      engine::Log::Error("ObjectPooler: a second pool has the tag \"" + pool.tag +
                         "\"; it and the pools after it are not built");
      // With tags A, B, A, C only A and B exist afterwards.
      return;
    }
    PoolQueue queue;
    // A pool of size zero or without a template still gets an entry below, with an empty queue.
    // Its tag therefore counts as used, and HandOut returns null for it.
    if (pool.size > 0 && !pool.Template) {
      engine::Log::Error("ObjectPooler: the pool \"" + pool.tag + "\" has no template");
    } else if (pool.size > 0) {
      queue.Reserve(size_t(pool.size));
      for (int i = 0; i < pool.size; ++i) {
        engine::GameObject& copy =
            world.Instantiate(pool.Template, engine::Vec3(0), engine::Identity(), nullptr);
        // Named after the pool, which is what the console and the logs show.
        copy.SetName(pool.tag);
        // Sorted by the copy's own tag, not the pool's. Only a renderer on the copy itself is
        // collected; one on a child is not.
        if (copy.CompareTag("Obstacle")) {
          if (auto* r = copy.GetComponent<engine::Renderer>()) ObstacleRenderers.push_back(r);
        } else if (copy.CompareTag("ObstacleParticle")) {
          if (auto* r = copy.GetComponent<engine::Renderer>())
            ObstacleParticleRenderers.push_back(r);
        }
        copy.SetActive(false);
        queue.PushBack(&copy);
      }
    }
    PoolDictionary.emplace(pool.tag, std::move(queue));
  }
}

engine::GameObject* ObjectPooler::HandOut(std::string_view tag, engine::Vec3 position,
                                          engine::Quat rotation, bool reparent,
                                          engine::GameObject* parent) {
  auto it = PoolDictionary.find(tag);
  // An unknown tag and an empty queue both give null, so callers must check the result before
  // using it.
  if (it == PoolDictionary.end() || it->second.Empty()) return nullptr;
  PoolQueue& queue = it->second;
  // The front copy is the one handed out longest ago, and it is taken even if still active. With
  // three copies A, B and C, a fourth request moves A away from wherever it was in use, so the
  // pool size limits how many can be out at once.
  engine::GameObject* o = queue.Front();
  o->SetActive(true);
  o->SetPosition(position);
  o->SetRotation(rotation);
  // Without reparent the copy keeps the parent it already has; with it, a null parent is passed on
  // as given.
  if (reparent) o->SetParent(parent, true);
  queue.Rotate();
  return o;
}

engine::GameObject* ObjectPooler::SpawnFromPool(std::string_view tag, engine::Vec3 position,
                                                engine::Quat rotation) {
  return HandOut(tag, position, rotation, false, nullptr);
}

engine::GameObject* ObjectPooler::SpawnObstacleFromPool(std::string_view tag, engine::Vec3 position,
                                                        engine::Quat rotation,
                                                        engine::GameObject* parent) {
  return HandOut(tag, position, rotation, true, parent);
}

engine::GameObject* ObjectPooler::SpawnCollectibleFromPool(std::string_view tag,
                                                           engine::Vec3 position,
                                                           engine::Quat rotation,
                                                           engine::GameObject* parent) {
  return HandOut(tag, position, rotation, true, parent);
}

engine::GameObject* ObjectPooler::SpawnObstacleParticleFromPool(std::string_view tag,
                                                                engine::Vec3 position,
                                                                engine::Quat rotation) {
  return HandOut(tag, position, rotation, false, nullptr);
}

void ObjectPooler::ReserveParentSlots(engine::GameObject& parent) {
  // The engine keeps a child list's capacity when children leave, so passing
  // every copy through once leaves room for all of them.
  std::vector<std::pair<engine::GameObject*, engine::GameObject*>> moved;
  // The total number of copies is the upper bound, so the list of moves never reallocates while it
  // is filled.
  moved.reserve(CopyCount());
  for (auto& [tag, queue] : PoolDictionary) {
    for (size_t i = 0; i < queue.Count(); ++i) {
      engine::GameObject* o = queue.At(i);
      // Skips the parent itself, copies already under it, and any copy that is an ancestor of it,
      // since moving that one would close a loop in the hierarchy.
      if (o == &parent || o->Parent() == &parent || parent.IsDescendantOf(o)) continue;
      moved.emplace_back(o, o->Parent());
      o->SetParent(&parent, true);
    }
  }
  // Undone in reverse: the copy moved in last leaves first, and each returns to the parent
  // recorded before its move.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) it->first->SetParent(it->second, true);
}

size_t ObjectPooler::CopyCount() const {
  size_t n = 0;
  for (const auto& [tag, queue] : PoolDictionary) n += queue.Count();
  return n;
}

void ObjectPooler::Reflect(engine::Reflector& r) {
  r.Value("Pools", [this] {
    engine::Json a = engine::Json::array();
    for (const Pool& p : Pools) a.push_back({{"tag", p.tag}, {"size", p.size}});
    return a;
  });
  r.Value("PoolDictionary", [this] {
    engine::Json o = engine::Json::object();
    // Counts every copy of the pool, in use or idle, because handing out never shortens a queue.
    for (const auto& [tag, queue] : PoolDictionary) o[tag] = queue.Count();
    return o;
  });
  r.Value("ObstacleRenderers", [this] { return engine::Json(ObstacleRenderers.size()); });
  r.Value("ObstacleParticleRenderers",
          [this] { return engine::Json(ObstacleParticleRenderers.size()); });
  r.Field("Instance", Instance);
}

void ObjectPooler::TintIdleBursts(const engine::Color& colour) {
  for (engine::Renderer* r : ObstacleParticleRenderers) {
    // Bursts already playing keep their colour; they are tinted only by a later call that finds
    // them inactive.
    if (!r || r->Object().ActiveSelf()) continue;
    r->GetMaterial().SetColor("_BaseColor", colour);
    // Our bursts draw their sparks in their own colour: it follows the material.
    if (auto* sparks = r->Object().GetComponent<engine::ParticleSystem>()) sparks->color = colour;
  }
}

}  // namespace game
