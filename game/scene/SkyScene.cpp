// The sky's part of the scene: cloud pools, the cloud spawner and the sun.

#include "game/scene/SkyScene.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Render.h"
#include "game/art/Shapes.h"
#include "game/tower/CloudMovement.h"
#include "game/tower/CloudSpawner.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/Sun.h"

namespace game {

namespace {

using engine::GameObject;
namespace layout = sky_layout;

// A touch of the sky's blue in the shadows keeps the clouds from looking grey.
constexpr engine::Color kCloudColor{1, 1, 1, 1};
constexpr engine::Color kCloudGlow{0.1f, 0.12f, 0.16f, 1};

// Makes the recipe for one cloud pool. The mesh is made once, when the lambda is created, so the
// copies built from it share that mesh and the material. The layer is held as a bare pointer and
// has to outlive the template.
engine::ObjectTemplate CloudTemplate(std::string tag, int variant, GameObject* layer,
                                     engine::MaterialRef material) {
  engine::ObjectTemplate t;
  t.name = tag;
  // Moving the tag is fine only because t.name took its copy first.
  t.build = [name = std::move(tag), mesh = Cloud(variant), layer,
             material = std::move(material)](engine::World& world) -> GameObject& {
    GameObject& o = world.CreateObject(name, layer);
    o.SetLocalScale(engine::Vec3(layout::kCloudScale));
    auto& r = o.AddComponent<engine::Renderer>();
    r.mesh = mesh;
    r.sharedMaterial = material;
    o.AddComponent<CloudMovement>();
    return o;
  };
  return t;
}

}  // namespace

void BuildSkyScene(engine::World& world) {
  GameObject* rig = world.Find("OrbitRig");
  GameObject& layer = world.CreateObject("CloudLayer", rig);
  layer.SetLocalPosition(engine::Vec3(0));

  auto material = std::make_shared<engine::Material>();
  material->name = "Cloud";
  material->baseColor = kCloudColor;
  material->emission = kCloudGlow;

  GameObject& spawnerObject = world.CreateObject("CloudSpawner");
  auto& spawner = spawnerObject.AddComponent<CloudSpawner>();
  int i = 0;
  for (const engine::Vec3& at : layout::kSpawnPoints) {
    // Parented to the layer, so the position set next is in the rig's frame, not the world's.
    GameObject& point = world.CreateObject("SpawnPoint" + std::to_string(i++), &layer);
    point.SetLocalPosition(at);
    spawner.SpawnPoints.push_back(&point);
  }

  ObjectPooler* pooler = world.FindComponent<ObjectPooler>();
  if (!pooler) {
    engine::Log::Error("the sky has no object pooler to keep its clouds in; no clouds come");
  } else {
    // Tags and shapes pair up by index: k = 4 gives the spawner's fifth tag shape 7. Objects
    // therefore needs at least as many entries as kCloudVariants, in the same order.
    for (size_t k = 0; k < std::size(layout::kCloudVariants); ++k) {
      ObjectPooler::Pool pool;
      pool.tag = spawner.Objects[k];
      pool.Template = CloudTemplate(pool.tag, layout::kCloudVariants[k], &layer, material);
      pool.size = layout::kCloudCopies;
      // Appended, since the pooler already holds the tower's pools.
      pooler->Pools.push_back(std::move(pool));
    }
  }

  // Made without a parent, so the rig's turning doesn't carry it, and made even when the pooler is
  // absent.
  world.CreateObject("Sun").AddComponent<Sun>();
}

}  // namespace game
