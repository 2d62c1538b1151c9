// The tower's part of the scene: chunks and anchors, pools and their templates,
// the stage bar. Every obstacle is posed on its seat so that it stands on the
// tower's surface and reaches out across the flight ring.

#include "game/scene/TowerScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/MeshBuilder.h"
#include "engine/Meshes.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/ui/UIKit.h"
#include "game/art/PickupColours.h"
#include "game/art/ShapeParts.h"
#include "game/art/Shapes.h"
#include "game/art/Sounds.h"
#include "game/config/TowerConfig.h"
#include "game/tower/CylinderMove.h"
#include "game/tower/CylinderSpawner.h"
#include "game/tower/Mine.h"
#include "game/tower/MineDestroyer.h"
#include "game/tower/MineProximity.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/ObstacleExplosions.h"
#include "game/tower/ObstacleParticleDisabler.h"
#include "game/tower/ObstacleSelfRotate.h"
#include "game/tower/PlacementTables.h"
#include "game/tower/StageProgression.h"
#include "game/tower/StageSparksDisabler.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::MeshRef;
using engine::Vec2;
using engine::Vec3;
using engine::World;
namespace layout = tower_layout;
namespace pl = placement;

// ---- how each kind is made ----

enum class Family : uint8_t {
  Cube,
  Capsule,
  Spike,
  FlatBlade,
  Pipe,
  Prism,
  Donut,
  RotatingBlade,
  Arch,
  Crystal,
  Magnet,
  Shield,
  Lightning,
  Mine,
  VerticalMine,
  Empty,
  Particle,
  Blast,
};

// The family of the static and dynamic kind lists, entry by entry.
constexpr std::array<Family, pl::kKindCount> kKindFamilies = {
    Family::Cube,      Family::Cube,      Family::Cube,  Family::Capsule, Family::Capsule,
    Family::Capsule,   Family::Spike,     Family::Spike, Family::Spike,   Family::FlatBlade,
    Family::FlatBlade, Family::FlatBlade, Family::Pipe,  Family::Prism};

struct PoolSpec {
  std::string_view tag;
  int size;
  Family family;
  float angle = 0;        // arches: the sweep
  bool mirrored = false;  // arches: sweeping towards -x
  int blades = 1;         // rotating blades: one or two arms
  bool spins = false;     // the moving kinds: they spin and trail
};

// The pools every recipe needs besides the seat kinds (which come from the
// placement lists), plus the break bursts.
constexpr PoolSpec kOtherPools[] = {
    {pl::kStaticPoleDonut, layout::kDonutCopies, Family::Donut},
    {pl::kDynamicPoleDonut, layout::kDonutCopies, Family::Donut, 0, false, 1, true},
    {pl::kRotatingBlade, layout::kBladeCopies, Family::RotatingBlade, 0, false, 1, true},
    {pl::kRotatingDoubleBlade, layout::kBladeCopies, Family::RotatingBlade, 0, false, 2, true},
    {"Arch25", layout::kArchCopies, Family::Arch, 25, false},
    {"Arch35", layout::kArchCopies, Family::Arch, 35, false},
    {"Arch45", layout::kArchCopies, Family::Arch, 45, false},
    {"Arch65", layout::kArchCopies, Family::Arch, 65, false},
    {"Arch90", layout::kArchCopies, Family::Arch, 90, false},
    {"Arch25Reversed", layout::kArchCopies, Family::Arch, 25, true},
    {"Arch35Reversed", layout::kArchCopies, Family::Arch, 35, true},
    {"Arch45Reversed", layout::kArchCopies, Family::Arch, 45, true},
    {"Arch65Reversed", layout::kArchCopies, Family::Arch, 65, true},
    // The placement list's name for the mirror of Arch90.
    {"Arch9Reversed", layout::kArchCopies, Family::Arch, 90, true},
    {"EmptyCollectible", layout::kPointCopies, Family::Empty},
    {"Crystals", layout::kPointCopies, Family::Crystal},
    {"Magnets", layout::kSpecialCopies, Family::Magnet},
    {"Shields", layout::kSpecialCopies, Family::Shield},
    {"Lightning", layout::kSpecialCopies, Family::Lightning},
    {pl::kMines, layout::kPointCopies, Family::Mine},
    {pl::kVerticalMines, layout::kPointCopies, Family::VerticalMine},
    {"ObstacleParticle", layout::kParticleCopies, Family::Particle},
    {"MineExplosion", layout::kBlastCopies, Family::Blast},
};

// Cross-section growth of the seat kinds over their built size, so that even
// the small kinds read at the camera's distance.
constexpr float kCrossScale = 1.5f;
constexpr float kArchHeight = 1.6f;
constexpr float kArmWidth = 0.8f;  // rotating blade arm, for its volume
constexpr float kArmThickness = 0.3f;
constexpr float kPickupScale = 1.6f;
constexpr float kPickupRadius = 0.6f;   // trigger volume of a pick-up
constexpr float kMineProximity = 3.0f;  // radius at which a mine notices a plane
// A blast: the inner volume kills a plane, the wider one clears the obstacles
// round the mine (a mine going off beside a blade takes the blade with it).
constexpr float kBlastRadius = 2.2f;
constexpr float kBlastClearRadius = 3.6f;
constexpr float kBlastTime = 0.5f;  // as long as the blast lives
constexpr float kFlickerBlink = 0.25f;  // each of the three blinks: on, then off

constexpr Color kTowerColor{0.93f, 0.91f, 0.86f, 1};
constexpr Color kShieldColor{0.35f, 0.6f, 1.0f, 1};
constexpr Color kLightningColor{1.0f, 0.85f, 0.2f, 1};
constexpr Color kMineColor{0.16f, 0.16f, 0.2f, 1};
constexpr Color kParticleColor{1, 1, 1, 1};
constexpr Color kSpinTrailColour{1, 1, 1, 0.55f};
constexpr Color kMineLightColour{1.0f, 0.15f, 0.1f, 1};
constexpr Color kBlastColour{1.0f, 0.45f, 0.1f, 0.7f};  // the fireball's shell
constexpr Color kBlastGlow{0.9f, 0.35f, 0.05f, 0};        // it glows, but keeps some shading
constexpr Color kBlastCoreColour{1.0f, 0.93f, 0.55f, 0.95f};
constexpr Color kBlastSparkColour{1.0f, 0.35f, 0.08f, 1};  // deeper than the fire, to stand out

MaterialRef MakeMaterial(std::string name, Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->SetColor("_BaseColor", color);
  return m;
}

// ---- posing the shapes onto a seat ----
// A seat's frame: +y points out from the tower, +z up, +x along the ring.

glm::mat3 Columns(Vec3 x, Vec3 y, Vec3 z) {
  return glm::mat3(x, y, z);
}

// Where each family's own axes go in the seat frame.
glm::mat3 SeatAxes(Family f) {
  switch (f) {
    case Family::FlatBlade:  // the blade's length (x) outwards, its flat face upright
      return Columns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    case Family::Prism:  // the extrusion (z) outwards, the triangle's point up
      return Columns({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    default:  // cubes, capsules, spikes, pipes and donuts already stand along y
      return glm::mat3(1.0f);
  }
}

engine::Bounds TransformedBounds(const engine::Bounds& b, const glm::mat3& m) {
  engine::Bounds out{Vec3(1e9f), Vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                      (i & 4) ? b.max.z : b.min.z);
    const Vec3 p = m * corner;
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

// Turns the shape onto the seat frame, stretches it to span from just inside
// the tower out to the obstacle reach, and scales its cross-section (or the
// whole shape, for a donut, which would look wrong stretched).
MeshRef PoseOnSeat(const MeshRef& shape, Family family) {
  const glm::mat3 axes = SeatAxes(family);
  const engine::Bounds b = TransformedBounds(shape->bounds, axes);
  const Vec3 size = b.max - b.min;
  const float length = layout::kObstacleReach - layout::kTowerRadius + layout::kObstacleFoot;
  const float along = size.y > 0 ? length / size.y : 1.0f;
  const Vec3 scale = family == Family::Donut ? Vec3(along) : Vec3(kCrossScale, along, kCrossScale);
  const Vec3 centre = b.Center();
  // Centred across, with its foot just inside the tower's surface.
  const Vec3 offset(-centre.x * scale.x, -layout::kObstacleFoot - b.min.y * scale.y,
                    -centre.z * scale.z);
  const engine::Mat4 m = glm::translate(engine::Mat4(1), offset) *
                         glm::scale(engine::Mat4(1), scale) * engine::Mat4(axes);
  engine::MeshBuilder builder(shape->name);
  builder.SetTransform(m);
  builder.Append(*shape);
  return builder.Finish();
}

// ---- templates ----

struct KindParts {
  MeshRef mesh;
  std::string tag;       // the object's tag
  MaterialRef material;  // null: a palette colour per copy
  Family family;
  float angle = 0;
  bool mirrored = false;
  int blades = 1;
  bool spins = false;
  // Mines: their blast and sounds, and their lamp's mesh (one for the pool).
  engine::ObjectTemplate blast;
  engine::AudioClipRef flicker, bang;
  MeshRef lamp;
};

void AddBox(GameObject& o, const engine::Bounds& b) {
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.center = b.Center();
  box.size = b.max - b.min;
}

void AddCollider(GameObject& o, const KindParts& k) {
  const engine::Bounds& b = k.mesh->bounds;
  switch (k.family) {
    case Family::Capsule: {
      auto& c = o.AddComponent<engine::CapsuleCollider>();
      c.isTrigger = true;
      c.center = b.Center();
      c.direction = 1;
      c.height = b.max.y - b.min.y;
      c.radius = std::max(b.max.x - b.min.x, b.max.z - b.min.z) * 0.5f;
      break;
    }
    case Family::RotatingBlade: {
      // One volume per arm; the collar hugs the tower inside the flight ring.
      const float root = layout::kTowerRadius + 0.2f, tip = layout::kObstacleReach;
      for (int arm = 0; arm < k.blades; ++arm) {
        const float side = arm == 0 ? 1.0f : -1.0f;
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.center = Vec3(0, 0, side * (root + tip) * 0.5f);
        box.size = Vec3(kArmWidth, kArmThickness, tip - root);
      }
      break;
    }
    case Family::Arch: {
      // A box that meets the flight ring exactly where the band does: from
      // the seat's direction (+z) round to the end of the sweep.
      const float a = glm::radians(std::min(k.angle, 90.0f));
      const float r = layout::kFlightRadius;
      const float side = k.mirrored ? -1.0f : 1.0f;
      const float x0 = 0, x1 = side * r * std::sin(a);
      engine::Bounds box{Vec3(std::min(x0, x1), -kArchHeight * 0.5f, r * std::cos(a)),
                         Vec3(std::max(x0, x1), kArchHeight * 0.5f, layout::kObstacleReach)};
      AddBox(o, box);
      break;
    }
    case Family::Crystal:
    case Family::Magnet:
    case Family::Shield:
    case Family::Lightning: {
      auto& s = o.AddComponent<engine::SphereCollider>();
      s.isTrigger = true;
      s.radius = kPickupRadius;
      break;
    }
    case Family::Mine:
    case Family::VerticalMine: {
      // A solid body that a plane runs into, and a wider trigger around it.
      if (k.family == Family::Mine) {
        auto& s = o.AddComponent<engine::SphereCollider>();
        s.radius = (b.max.x - b.min.x) * 0.5f;
      } else {
        auto& c = o.AddComponent<engine::CapsuleCollider>();
        c.height = b.max.y - b.min.y;
        c.radius = (b.max.x - b.min.x) * 0.5f;
      }
      GameObject& near = o.GetWorld().CreateObject("MineProximity", &o);
      auto& trigger = near.AddComponent<engine::SphereCollider>();
      trigger.isTrigger = true;
      trigger.radius = kMineProximity;
      break;
    }
    case Family::Empty:
    case Family::Particle:
      break;
    default:
      AddBox(o, b);
      break;
  }
}

// A trail off the obstacle's far end; both ends for the shapes that turn
// about their middle (flat blades, double blades). Each lights half a second
// after placing.
engine::TrailRenderer& AddTrail(GameObject& o, const char* name, Vec3 at) {
  GameObject& end = o.GetWorld().CreateObject(name, &o);
  end.SetLocalPosition(at);
  auto& trail = end.AddComponent<engine::TrailRenderer>();
  trail.color = kSpinTrailColour;
  trail.width = 0.18f;
  trail.lifetime = 0.35f;
  trail.emitting = false;
  trail.SetEnabled(false);
  return trail;
}

void AddSpin(GameObject& o, const KindParts& parts) {
  const engine::Bounds& b = parts.mesh->bounds;
  const float y = b.Center().y;
  // The far end across the spin axis: the rotating blades reach out from the
  // tower's axis, the seat kinds lie along their seat's outward x.
  const Vec3 ends[] = {{b.max.x, y, 0}, {b.min.x, y, 0}, {0, y, b.max.z}, {0, y, b.min.z}};
  size_t far = 0;
  for (size_t i = 1; i < std::size(ends); ++i)
    if (glm::length(Vec3(ends[i].x, 0, ends[i].z)) > glm::length(Vec3(ends[far].x, 0, ends[far].z))) far = i;
  auto& spin = o.AddComponent<ObstacleSelfRotate>();
  spin.MWT = &AddTrail(o, "MWT", ends[far]);
  const bool twoEnds = parts.family == Family::FlatBlade ||
                       (parts.family == Family::RotatingBlade && parts.blades == 2);
  if (twoEnds) spin.MWTDouble = &AddTrail(o, "MWTDouble", ends[far ^ 1]);
}

MaterialRef Glow(const char* name, Color colour) {
  MaterialRef m = MakeMaterial(name, colour);
  m->unlit = true;
  m->transparent = colour.w < 1;
  return m;
}

// A mine's warning light, its fuse and its bang: a red lamp in the mine that
// blinks three times before the blast, and is dark otherwise.
void ArmMine(GameObject& o, const KindParts& parts) {
  World& world = o.GetWorld();
  GameObject& lamp = world.CreateObject("MineLight", &o);
  auto& glow = lamp.AddComponent<engine::Renderer>();
  glow.mesh = parts.lamp;
  glow.sharedMaterial = Glow("MineLight", kMineLightColour);
  glow.transparentQueue = true;
  auto& anim = lamp.AddComponent<engine::Animator>();
  using Kind = engine::AnimTrack::Kind;
  engine::AnimState& dark = anim.AddState("Idle", 1, true);
  dark.tracks.push_back({.kind = Kind::Scale, .keys = {{0, engine::Vec4(0.01f)}}});
  anim.defaultState = "Idle";
  const float fuse = MineProximity::kFlickers * MineProximity::kFlickerGap;
  engine::AnimState& flicker = anim.AddState("MineFlicker", fuse);
  std::vector<engine::AnimKey> keys;
  for (int i = 0; i < MineProximity::kFlickers; ++i) {
    const float t = float(i) * MineProximity::kFlickerGap;
    keys.push_back({t, engine::Vec4(0.01f)});
    keys.push_back({t + 0.02f, engine::Vec4(1.15f)});
    keys.push_back({t + kFlickerBlink, engine::Vec4(1.0f)});
    keys.push_back({t + kFlickerBlink + 0.02f, engine::Vec4(0.01f)});
  }
  flicker.tracks.push_back({.kind = Kind::Scale, .keys = std::move(keys)});

  auto& touch = o.AddComponent<class Mine>();  // the class, not the mine's mesh
  touch.MineExplosion = parts.blast;
  touch.Explosion = parts.bang;
  for (GameObject* child : o.Children()) {  // the proximity volume of AddCollider
    if (child->Name() != "MineProximity") continue;
    auto& fuseComponent = child->AddComponent<MineProximity>();
    fuseComponent.MineAnimator = &anim;
    fuseComponent.MineExplosion = parts.blast;
    fuseComponent.Explosion = parts.bang;
    fuseComponent.Flicker = parts.flicker;
  }
}

// The blast: a flash of fire that swells and fades, a spray of sparks, the
// fatal volume on the blast itself and the obstacle-clearing one on a child.
// A kinematic body, so that its volumes meet the tower's obstacles too.
engine::ObjectTemplate BlastTemplate() {
  const MaterialRef fire = MakeMaterial("MineExplosion", kBlastColour);
  fire->transparent = true;
  fire->emission = kBlastGlow;
  const MaterialRef core = Glow("MineBlastCore", kBlastCoreColour);
  const MeshRef ball = engine::Icosphere(kBlastRadius, 2);
  const MeshRef heart = engine::Icosphere(kBlastRadius * 0.55f, 2);
  return {"MineExplosion", [fire, core, ball, heart](World& world) -> GameObject& {
            GameObject& o = world.CreateObject("MineExplosion");
            o.SetTag("MineExplosion");
            auto& body = o.AddComponent<engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            auto& kill = o.AddComponent<engine::SphereCollider>();
            kill.isTrigger = true;
            kill.radius = kBlastRadius;
            auto& flash = o.AddComponent<engine::Renderer>();
            flash.mesh = ball;
            flash.sharedMaterial = fire;
            flash.transparentQueue = true;
            auto& sparks = o.AddComponent<engine::ParticleSystem>();
            sparks.count = 56;
            sparks.lifetime = kBlastTime;
            sparks.speed = 16;
            sparks.size = 0.42f;
            sparks.gravity = 2;
            sparks.color = kBlastSparkColour;
            using Kind = engine::AnimTrack::Kind;
            auto& anim = o.AddComponent<engine::Animator>();
            engine::AnimState& burst = anim.AddState("MineBlast", kBlastTime);
            burst.tracks.push_back({.kind = Kind::Scale,
                                    .keys = {{0, engine::Vec4(0.3f)},
                                             {0.12f, engine::Vec4(1.1f)},
                                             {kBlastTime, engine::Vec4(1.3f)}}});
            burst.tracks.push_back({.kind = Kind::Alpha,
                                    .keys = {{0, engine::Vec4(kBlastColour.w)},
                                             {0.15f, engine::Vec4(kBlastColour.w)},
                                             {kBlastTime, engine::Vec4(0)}}});
            anim.defaultState = "MineBlast";
            // A white-hot heart that flashes and is gone first.
            GameObject& centre = world.CreateObject("MineBlastCore", &o);
            auto& hot = centre.AddComponent<engine::Renderer>();
            hot.mesh = heart;
            hot.sharedMaterial = core;
            hot.transparentQueue = true;
            burst.tracks.push_back({.kind = Kind::Scale,
                                    .target = &centre,
                                    .keys = {{0, engine::Vec4(0.6f)},
                                             {0.08f, engine::Vec4(1.25f)},
                                             {0.3f, engine::Vec4(0.01f)}}});
            o.AddComponent<MineDestroyer>();
            GameObject& clear = world.CreateObject("MineObstacle", &o);
            clear.SetTag("MineObstacle");
            auto& wide = clear.AddComponent<engine::SphereCollider>();
            wide.isTrigger = true;
            wide.radius = kBlastClearRadius;
            return o;
          }};
}

engine::ObjectTemplate MakeTemplate(std::string_view poolTag, KindParts parts,
                                    std::vector<MaterialRef> palette) {
  engine::ObjectTemplate t;
  t.name = std::string(poolTag);
  t.build = [parts = std::move(parts), palette = std::move(palette),
             name = t.name](World& world) -> GameObject& {
    if (parts.family == Family::Blast) return parts.blast.build(world);
    GameObject& o = world.CreateObject(name);
    o.SetTag(parts.tag);
    if (parts.family == Family::Empty) return o;  // an invisible marker
    auto& r = o.AddComponent<engine::Renderer>();
    r.mesh = parts.mesh;
    if (parts.material) {
      r.sharedMaterial = parts.material;
    } else if (!palette.empty()) {
      // Each copy wears a palette colour of its own from the start.
      r.sharedMaterial = palette[size_t(engine::Random::RandomInt(0, int(palette.size()) - 1))];
    }
    if (parts.family == Family::Particle) {
      auto& ps = o.AddComponent<engine::ParticleSystem>();
      ps.color = kParticleColor;
      ps.lifetime = ObstacleParticleDisabler::kLife;
      o.AddComponent<ObstacleParticleDisabler>();
    }
    AddCollider(o, parts);
    if (parts.family == Family::Mine || parts.family == Family::VerticalMine) ArmMine(o, parts);
    if (parts.tag == "Obstacle") o.AddComponent<ObstacleExplosions>().ObstacleRenderer = &r;
    if (parts.spins) AddSpin(o, parts);
    return o;
  };
  return t;
}

MeshRef Scaled(const MeshRef& shape, float scale) {
  engine::MeshBuilder builder(shape->name);
  builder.SetTransform(glm::scale(engine::Mat4(1), Vec3(scale)));
  builder.Append(*shape);
  return builder.Finish();
}

struct Materials {
  MaterialRef crystal = MakeMaterial("Crystal", kCrystalColour);
  MaterialRef magnet = MakeMaterial("Magnet", kMagnetColour);
  MaterialRef shield = MakeMaterial("Shield", kShieldColor);
  MaterialRef lightning = MakeMaterial("Lightning", kLightningColor);
  MaterialRef mine = MakeMaterial("Mine", kMineColor);
  MaterialRef particle = MakeMaterial("ObstacleParticle", kParticleColor);
  engine::ObjectTemplate blast = BlastTemplate();
  engine::AudioClipRef flicker = MakeSound("MineFlicker");
  engine::AudioClipRef bang = MakeSound("MineExplosion");
  MeshRef mineLamp = engine::Icosphere(0.34f * kPickupScale, 1);  // every mine's lamp
};

// Pick-ups and mines: their own tag and material, their shape at pick-up size.
void PickUp(KindParts& k, const PoolSpec& pool, const char* tag, MaterialRef material) {
  k.tag = tag;
  k.material = std::move(material);
  k.mesh = Scaled(ObstacleMesh(pool.tag), kPickupScale);
}

KindParts PartsFor(const PoolSpec& pool, const Materials& mats) {
  KindParts k;
  k.family = pool.family;
  k.angle = pool.angle;
  k.mirrored = pool.mirrored;
  k.blades = pool.blades;
  k.spins = pool.spins;
  k.tag = "Obstacle";
  switch (pool.family) {
    case Family::RotatingBlade:
      k.mesh = RotatingBlade(pool.blades, layout::kTowerRadius,
                             layout::kObstacleReach - layout::kTowerRadius);
      break;
    case Family::Arch: {
      const float thickness = layout::kObstacleReach - layout::kTowerRadius;
      k.mesh = Arch(layout::kTowerRadius + thickness * 0.5f, pool.angle, kArchHeight, thickness,
                    pool.mirrored);
      break;
    }
    case Family::Crystal:
      PickUp(k, pool, "Crystal", mats.crystal);
      break;
    case Family::Magnet:
      PickUp(k, pool, "Magnet", mats.magnet);
      break;
    case Family::Shield:
      PickUp(k, pool, "Shield", mats.shield);
      break;
    case Family::Lightning:
      PickUp(k, pool, "Lightning", mats.lightning);
      break;
    case Family::Mine:
    case Family::VerticalMine:
      PickUp(k, pool, "Mine", mats.mine);
      k.blast = mats.blast;
      k.flicker = mats.flicker;
      k.bang = mats.bang;
      k.lamp = mats.mineLamp;
      break;
    case Family::Blast:
      k.tag = "MineExplosion";
      k.blast = mats.blast;
      break;
    case Family::Empty:
      k.tag = "EmptyCollectible";
      break;
    case Family::Particle:
      k.tag = "ObstacleParticle";
      k.material = mats.particle;
      k.mesh = ObstacleShard();
      break;
    default:  // the seat kinds and the pole donuts
      k.mesh = PoseOnSeat(ObstacleMesh(pool.tag), pool.family);
      break;
  }
  return k;
}

std::vector<ObjectPooler::Pool> MakePools(const std::vector<MaterialRef>& palette) {
  const Materials mats;
  std::vector<PoolSpec> specs;
  for (size_t i = 0; i < pl::kKindCount; ++i)
    specs.push_back({pl::kStaticObjects[i], layout::kSeatKindCopies, kKindFamilies[i]});
  for (size_t i = 0; i < pl::kKindCount; ++i)
    specs.push_back({pl::kDynamicObjects[i], layout::kSeatKindCopies, kKindFamilies[i], 0, false, 1, true});
  for (const PoolSpec& s : kOtherPools) specs.push_back(s);

  std::vector<ObjectPooler::Pool> pools;
  pools.reserve(specs.size());
  for (const PoolSpec& s : specs) {
    ObjectPooler::Pool p;
    p.tag = std::string(s.tag);
    p.Template = MakeTemplate(s.tag, PartsFor(s, mats), palette);
    p.size = s.size;
    pools.push_back(std::move(p));
  }
  return pools;
}

// ---- chunks ----

engine::Quat Yaw(float deg) {
  return engine::EulerDeg(0, deg, 0);
}
Vec3 OnRing(float radius, float angleDeg, float height) {
  const float a = glm::radians(angleDeg);
  return {radius * std::sin(a), height, radius * std::cos(a)};
}

GameObject& MakeAnchor(World& world, GameObject& chunk, std::string name, Vec3 local,
                       engine::Quat rotation) {
  GameObject& a = world.CreateObject(std::move(name), &chunk);
  a.SetLocalPosition(local);
  a.SetLocalRotation(rotation);
  return a;
}

GameObject& BuildChunk(World& world, GameObject& tower, int index, const MeshRef& mesh,
                       const MaterialRef& material, const TowerConfig& config,
                       engine::Slider* stageSlider) {
  const std::string name = std::string(CylinderMove::kChunkTags[size_t(index)]);
  GameObject& chunk = world.CreateObject(name, &tower);
  chunk.SetTag(name);
  chunk.SetPosition({0, CylinderMove::kHomeHeights[size_t(index)], 0});
  auto& body = chunk.AddComponent<engine::Renderer>();
  body.mesh = mesh;
  body.sharedMaterial = material;

  auto& move = chunk.AddComponent<CylinderMove>();
  move.ChunkRenderer = &body;
  move.StageSlider = stageSlider;
  move.CollectibleChances.assign(config.collectibleChances.begin(),
                                 config.collectibleChances.end());

  for (int s = 0; s < pl::kSeatCount; ++s) {
    // The seat's +y points out of the tower and its +z up.
    const float angle = layout::SeatAngle(s);
    move.ObstaclePoints.push_back(
        &MakeAnchor(world, chunk, "Seat" + std::to_string(s),
                    OnRing(layout::kTowerRadius, angle, layout::SeatHeight(s)),
                    engine::EulerDeg(-90, angle, 180)));
  }
  for (int s = 0; s < pl::kBladeSeatCount; ++s) {
    move.BladePoints.push_back(&MakeAnchor(world, chunk, "BladeSeat" + std::to_string(s),
                                           Vec3(0, layout::kBladeSeatHeights[size_t(s)], 0),
                                           Yaw(layout::kBladeSeatYaws[size_t(s)])));
  }
  for (size_t p = 0; p < layout::kPickupPoints.size(); ++p) {
    const layout::PickupSpot& spot = layout::kPickupPoints[p];
    move.CollectibleSpawnPoints.push_back(
        &MakeAnchor(world, chunk, "Point" + std::to_string(p),
                    OnRing(layout::kFlightRadius, spot.angle, spot.height), Yaw(spot.angle)));
  }
  return chunk;
}

engine::Slider& BuildStageBar(World& world, const SceneRefs& refs, float maxValue) {
  GameObject* parent = refs.gamePanel ? refs.gamePanel
                       : refs.canvas  ? &refs.canvas->Object()
                                      : nullptr;
  GameObject& o = world.CreateObject("StageSlider", parent);
  auto& slider = o.AddComponent<engine::Slider>();
  Place(slider, {.anchorMin = Vec2(0.5f, 1),
                 .anchorMax = Vec2(0.5f, 1),
                 .pivot = Vec2(0.5f, 1),
                 .position = Vec2(0, -330),
                 .size = Vec2(760, 36)});
  slider.minValue = 0;
  slider.maxValue = maxValue;
  return slider;
}

constexpr Color kStageInk{0.08f, 0.12f, 0.25f, 1};
constexpr Color kSparkColor{1.0f, 0.85f, 0.3f, 1};

// The stage's own pieces: the numbers at both ends of the bar, the bar's
// pulse, the stage-clear sound, the sparks and the bonus banner's fade.
void WireStageProgression(World& world, const SceneRefs& refs, StageProgression& sp,
                          engine::Slider& bar) {
  // Each on its plate: dark numbers vanished on the dark skies.
  auto end = [&](const char* name, float side) {
    return &MakePlatedLabel(world, name, bar.Object(), "0",
                            {.anchorMin = Vec2(side, 0.5f),
                             .anchorMax = Vec2(side, 0.5f),
                             .pivot = Vec2(1 - side, 0.5f),
                             .position = Vec2(side > 0.5f ? 24 : -24, 0),
                             .size = Vec2(120, 80)},
                            {.fontSize = 56, .color = kStageInk});
  };
  sp.CurrentStageText = end("CurrentStageText", 0);
  sp.NextStageText = end("NextStageText", 1);
  sp.ScoreText = refs.scoreText;

  auto& pulse = bar.Object().AddComponent<engine::Animator>();
  engine::AnimState& up = pulse.AddState("StageUp", 0.4f);
  up.tracks.push_back({.kind = engine::AnimTrack::Kind::Scale,
                       .keys = {{0, engine::Vec4(1)},
                                {0.15f, engine::Vec4(1.12f, 1.3f, 1, 0)},
                                {0.4f, engine::Vec4(1)}}});
  sp.SliderAnimator = &pulse;

  // The sound goes through the menu's effects source, so the sound switch mutes it.
  if (GameObject* sfx = world.Find("SFXSource")) sp.SFXSource = sfx->GetComponent<engine::AudioSource>();
  sp.StageClear = MakeSound("StageUp");

  GameObject& sparksObject = world.CreateObject("StageSparks");
  sparksObject.SetPosition({0, 18, -9});
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
  sparks.count = 48;
  sparks.lifetime = 1.2f;
  sparks.speed = 7;
  sparks.color = kSparkColor;
  sparks.playOnEnable = false;  // its disabler plays it, once per stage-up
  sparksObject.AddComponent<StageSparksDisabler>().StageSparks = &sparks;
  sparksObject.SetActive(false);
  sp.StageSparks = &sparks;

  if (GameObject* banner = refs.bonusText) {
    auto& anim = banner->AddComponent<engine::Animator>();
    // Shown opaque each time it appears, then faded and switched off.
    engine::AnimState& show = anim.AddState("BonusShow", BonusTextDisabler::kHold);
    show.tracks.push_back({.kind = engine::AnimTrack::Kind::Alpha,
                           .keys = {{0, engine::Vec4(1)}, {BonusTextDisabler::kHold, engine::Vec4(1)}}});
    anim.defaultState = "BonusShow";
    engine::AnimState& fade = anim.AddState("BonusFade", 0.6f);
    fade.tracks.push_back({.kind = engine::AnimTrack::Kind::Alpha,
                           .keys = {{0, engine::Vec4(1)}, {0.6f, engine::Vec4(0)}}});
    auto& disabler = banner->AddComponent<BonusTextDisabler>();
    disabler.BonusAnim = &anim;
    fade.events.push_back({0.6f, [&disabler] { disabler.Disable(); }});
    sp.BonusTextObject = banner;
  }
}

}  // namespace

void BuildTowerScene(World& world, const Config& config, SceneRefs& refs) {
  TowerConfig tower;
  std::string error;
  if (!ReadTowerConfig(config.raw, tower, error)) {
    engine::Log::Error(error + "; the tower uses its defaults");
    tower = TowerConfig{};
  }

  std::vector<MaterialRef> palette;
  if (refs.gameManager) palette = refs.gameManager->Colors;
  if (palette.empty()) engine::Log::Error("the tower's obstacles have no palette to wear");

  GameObject& poolerObject = world.CreateObject("ObjectPooler");
  auto& pooler = poolerObject.AddComponent<ObjectPooler>();
  pooler.Pools = MakePools(palette);

  engine::Slider& bar = BuildStageBar(world, refs, tower.stageBarMax);
  GameObject& stageObject = world.CreateObject("StageProgression");
  auto& stages = stageObject.AddComponent<StageProgression>();
  stages.StageSlider = &bar;
  WireStageProgression(world, refs, stages, bar);

  GameObject& centre = world.CreateObject("Cylinder");
  auto& spawner = centre.AddComponent<CylinderSpawner>();
  const MeshRef chunkMesh = TowerChunk(layout::kTowerRadius, layout::kChunkHeight);
  const MaterialRef chunkMaterial = MakeMaterial("Tower", kTowerColor);
  chunkMaterial->pattern = kPanelledSurface;
  for (int i = 0; i < 3; ++i)
    spawner.CylinderArray.push_back(
        &BuildChunk(world, centre, i, chunkMesh, chunkMaterial, tower, &bar));
}

}  // namespace game
