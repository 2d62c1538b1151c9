#pragma once
// A small tower without the rest of the game: a run state, a pooler with a pool
// for every tag the placement uses (plain copies that carry the right object
// tag), the stage progression with its bar (no labels, effects or store), and
// one to three chunks with their anchors at easily told-apart places. Nothing
// runs until Start().

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Meshes.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/CylinderSpawner.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/PlacementTables.h"
#include "game/tower/StageProgression.h"

namespace game::testing {

inline constexpr float kFrame = 1.0f / 60;

// The object tag a pool's copies carry.
inline std::string ObjectTagOf(std::string_view poolTag) {
  if (poolTag == "Crystals") return "Crystal";
  if (poolTag == "Magnets") return "Magnet";
  if (poolTag == "Shields") return "Shield";
  if (poolTag == "Lightning") return "Lightning";
  if (poolTag == "Mines" || poolTag == "VerticalMines") return "Mine";
  if (poolTag == "EmptyCollectible") return "EmptyCollectible";
  if (poolTag == "ObstacleParticle") return "ObstacleParticle";
  return "Obstacle";
}

inline std::vector<std::string> AllPlacementTags() {
  namespace pl = placement;
  std::vector<std::string> tags;
  for (auto t : pl::kStaticObjects) tags.emplace_back(t);
  for (auto t : pl::kDynamicObjects) tags.emplace_back(t);
  for (auto t : pl::kArchObjects) tags.emplace_back(t);
  for (auto t : pl::kCollectiblesObject) tags.emplace_back(t);
  for (auto t : {pl::kRotatingBlade, pl::kRotatingDoubleBlade, pl::kStaticPoleDonut,
                 pl::kDynamicPoleDonut, pl::kMines, pl::kVerticalMines})
    tags.emplace_back(t);
  return tags;
}

// A template making a plain object with a renderer, tagged as the pool's kind.
inline engine::ObjectTemplate PlainTemplate(std::string name, std::string objectTag) {
  static const engine::MeshRef mesh = engine::Box(engine::Vec3(0.5f));
  engine::ObjectTemplate t;
  t.name = name;
  t.build = [name, objectTag](engine::World& w) -> engine::GameObject& {
    engine::GameObject& o = w.CreateObject(name);
    o.SetTag(objectTag);
    o.AddComponent<engine::Renderer>().mesh = mesh;
    return o;
  };
  return t;
}

// Where a placed object sits: which anchor family and index.
struct Placed {
  std::string pool;  // the pool tag (copies are named after it)
  std::string tag;   // the object tag
  enum Kind { Seat, BladeSeat, Point, Elsewhere } kind = Elsewhere;
  int index = -1;
  engine::GameObject* object = nullptr;
};

struct TowerOptions {
  int chunks = 1;
  int poolSize = 60;  // copies per tag: more than any test hands out, so no copy comes round twice
  int points = 12;    // pick-up points per chunk
  // The engine steps behaviours in creation order; this creates the chunks top
  // first, so the top chunk steps before the ones below it.
  bool topChunkStepsFirst = false;
};

class TowerFixture {
 public:
  engine::World world;
  GameManager* gm = nullptr;
  ObjectPooler* pooler = nullptr;
  StageProgression* sp = nullptr;
  engine::Slider* slider = nullptr;
  CylinderSpawner* spawner = nullptr;
  std::vector<CylinderMove*> chunks;
  engine::Camera* camera = nullptr;

  explicit TowerFixture(TowerOptions options = {}) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Random::Seed(20240601);  // every test replays the same draws
    world.BeginBuild();
    auto& gmObject = world.CreateObject("GameManager");
    gm = &gmObject.AddComponent<GameManager>();

    auto& poolObject = world.CreateObject("ObjectPooler");
    pooler = &poolObject.AddComponent<ObjectPooler>();
    for (const std::string& tag : AllPlacementTags())
      pooler->Pools.push_back({tag, PlainTemplate(tag, ObjectTagOf(tag)), options.poolSize});

    auto& barObject = world.CreateObject("StageSlider");
    slider = &barObject.AddComponent<engine::Slider>();
    slider->maxValue = 1000;
    auto& spObject = world.CreateObject("StageProgression");
    sp = &spObject.AddComponent<StageProgression>();
    sp->StageSlider = slider;

    auto& centre = world.CreateObject("Cylinder");
    spawner = &centre.AddComponent<CylinderSpawner>();
    spawner->CylinderArray.resize(size_t(options.chunks));
    chunks.resize(size_t(options.chunks));
    for (int n = 0; n < options.chunks; ++n) {
      const int i = options.topChunkStepsFirst ? options.chunks - 1 - n : n;
      const std::string name = "Chunk" + std::to_string(i + 1);
      auto& chunk = world.CreateObject(name, &centre);
      chunk.SetTag(name);
      chunk.SetPosition({0, CylinderMove::kHomeHeights[size_t(i % 3)], 0});
      auto& body = chunk.AddComponent<engine::Renderer>();
      body.mesh = engine::Box({9, 46, 9});
      auto& move = chunk.AddComponent<CylinderMove>();
      move.ChunkRenderer = &body;
      move.StageSlider = slider;
      move.CollectibleChances = {40, 54, 2, 2, 2};
      for (int s = 0; s < placement::kSeatCount; ++s)
        move.ObstaclePoints.push_back(&Anchor(chunk, "Seat" + std::to_string(s), SeatLocal(s),
                                              engine::EulerDeg(0, 30.0f * float(s), 0)));
      for (int s = 0; s < placement::kBladeSeatCount; ++s)
        move.BladePoints.push_back(&Anchor(chunk, "BladeSeat" + std::to_string(s), BladeLocal(s),
                                           engine::EulerDeg(0, 120.0f * float(s), 0)));
      for (int p = 0; p < options.points; ++p)
        move.CollectibleSpawnPoints.push_back(&Anchor(chunk, "Point" + std::to_string(p),
                                                      PointLocal(p),
                                                      engine::EulerDeg(0, 15.0f * float(p), 0)));
      spawner->CylinderArray[size_t(i)] = &chunk;
      chunks[size_t(i)] = &move;
    }
    world.EndBuild();
  }

  // A camera looking straight at chunk 1 from 60 m away, so it is in view.
  void AddCameraOnChunk1() {
    auto& o = world.CreateObject("MainCamera");
    o.SetPosition({0, CylinderMove::kHomeHeights[0], -60});
    camera = &o.AddComponent<engine::Camera>();
    world.mainCamera = camera;
  }

  // The first frame: the pools are built and every chunk fills itself.
  void Start() { world.Tick(kFrame); }
  void Steps(int n) {
    // 0.02 s frames: exactly one physics step each.
    for (int i = 0; i < n; ++i) world.Tick(0.02f);
  }

  static engine::Vec3 SeatLocal(int s) { return {1.0f + float(s), 0, 0}; }
  static engine::Vec3 BladeLocal(int s) { return {0, 1.0f + float(s), 0}; }
  static engine::Vec3 PointLocal(int p) { return {0, 0, 1.0f + float(p)}; }

  // The live contents of a chunk (its active non-anchor children), with the
  // anchor each one stands on.
  std::vector<Placed> Contents(const CylinderMove& chunk) const {
    std::vector<Placed> out;
    for (engine::GameObject* c : chunk.Object().Children()) {
      if (!c->ActiveSelf() || IsAnchor(*c)) continue;
      Placed p;
      p.pool = c->Name();
      p.tag = c->Tag();
      p.object = c;
      const engine::Vec3 local = c->LocalPosition();
      for (int s = 0; s < placement::kSeatCount; ++s)
        if (Near(local, SeatLocal(s))) p.kind = Placed::Seat, p.index = s;
      for (int s = 0; s < placement::kBladeSeatCount; ++s)
        if (Near(local, BladeLocal(s))) p.kind = Placed::BladeSeat, p.index = s;
      for (int q = 0; q < 16; ++q)
        if (Near(local, PointLocal(q))) p.kind = Placed::Point, p.index = q;
      out.push_back(p);
    }
    return out;
  }

  // Sends every content of the chunk back to the pools, inert markers included,
  // so that the next refill's contents can be told apart.
  void Clear(size_t chunk = 0) {
    for (engine::GameObject* c : chunks[chunk]->Object().Children())
      if (!IsAnchor(*c)) c->SetActive(false);
  }
  // A refill from a clean chunk: exactly what this refill placed.
  std::vector<Placed> CleanRefill(int tier, uint64_t seed, size_t chunk = 0) {
    Clear(chunk);
    return Refill(tier, seed, chunk);
  }

  // A refill of chunk i in the given tier, with a seed for the draws.
  std::vector<Placed> Refill(int tier, uint64_t seed, size_t chunk = 0) {
    gm->DifficultyTier = tier;
    engine::Random::Seed(seed);
    chunks[chunk]->OnUnseen();
    return Contents(*chunks[chunk]);
  }

 private:
  engine::GameObject& Anchor(engine::GameObject& chunk, std::string name, engine::Vec3 local,
                             engine::Quat rotation) {
    auto& a = world.CreateObject(std::move(name), &chunk);
    a.SetLocalPosition(local);
    a.SetLocalRotation(rotation);
    return a;
  }
  static bool IsAnchor(const engine::GameObject& o) {
    const std::string& n = o.Name();
    return n.rfind("Seat", 0) == 0 || n.rfind("BladeSeat", 0) == 0 || n.rfind("Point", 0) == 0;
  }
  static bool Near(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 1e-3f; }
};

}  // namespace game::testing
