// The boosts and pick-ups on top of the planes and the tower. The pools are
// the tower builder's: their templates are extended here (a gate in each pole
// donut, a flight component and its animations on each pick-up) before the
// pooler's first frame makes the copies.

#include "game/scene/PowerUpScene.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Meshes.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/player/Flight.h"
#include "game/art/Shapes.h"
#include "game/art/Sounds.h"
#include "game/hits/BoostAndShield.h"
#include "game/hits/BoostInitiator.h"
#include "game/hits/BoostRadiusRelay.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/LightningCollection.h"
#include "game/hits/MagnetCollection.h"
#include "game/hits/PlaneCrystalCollection.h"
#include "game/hits/ShieldCollection.h"
#include "game/hits/SpeedLimiter.h"
#include "game/hits/WrightBoostAndShield.h"
#include "game/tower/ObjectPooler.h"
#include "game/tower/PlacementTables.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using Build = std::function<GameObject&(World&)>;
using Kind = engine::AnimTrack::Kind;
namespace layout = power_up_layout;

constexpr const char* kCelebrationState = "BreakCelebration";
constexpr const char* kIdleState = "Idle";
constexpr const char* kCrystalBurst = "CrystalBurst";
constexpr float kIdleSpin = 2.4f;  // seconds per turn while a pick-up waits
// Must outlast the sparks' own lifetime of 0.5 s in CrystalBurstTemplate, or the object is
// switched off while sparks are still showing.
constexpr float kBurstLife = 0.6f;
constexpr Color kBoostBurstColour{1.0f, 0.85f, 0.35f, 1};
constexpr Color kRushGlowColour{1.0f, 0.7f, 0.25f, 0.3f};
constexpr float kRushGlowRadius = 1.5f;  // metres round the plane
constexpr float kRushGlowPulse = 0.3f;
constexpr Color kCrystalBurstColour{0.55f, 0.95f, 1.0f, 1};

// Each clip is made when the struct is constructed. BuildPowerUpScene makes one instance and
// passes it to both planes, so they share the same clip references.
struct Clips {
  engine::AudioClipRef boostInit = MakeSound("Boost");
  engine::AudioClipRef boostExplosion = MakeSound("ObstacleBreak");
  engine::AudioClipRef celebration = MakeSound("StageUp");
};

// A barrel roll that keeps the climb's pitch, then back to the climb. Left
// alone when the plane's animator already has one.
void AddCelebration(engine::Animator& anim) {
  // A second state of the same name is never added, so a plane that brings its own celebration
  // keeps it along with whatever events it has.
  for (const engine::AnimState& s : anim.states)
    if (s.name == kCelebrationState) return;
  // Copied rather than referenced, because the event added below keeps the name for as long as the
  // animator lives.
  const std::string back = anim.defaultState;
  // The climb's pose is the middle rotation key of the default state: with three keys that is
  // index 3 / 2 = 1. It stays at zero when the state has no rotation keys, and the last matching
  // track wins if there are several.
  Vec3 pose(0);
  for (const engine::AnimState& s : anim.states)
    if (s.name == back)
      for (const engine::AnimTrack& t : s.tracks)
        if (t.kind == Kind::Rotation && !t.keys.empty())
          pose = Vec3(t.keys[t.keys.size() / 2].value);
  const float t = layout::kCelebrationTime;
  engine::AnimState& roll = anim.AddState(kCelebrationState, t);
  // Only z changes, by exactly one turn, so the roll ends in the attitude it began with. A climb
  // pose with z = 10 goes through 10, 190 and 370 degrees at 0, 0.175 and 0.35 s.
  roll.tracks.push_back({.kind = Kind::Rotation,
                         .keys = {{0, Vec4(pose, 0)},
                                  {t * 0.5f, Vec4(pose.x, pose.y, pose.z + 180, 0)},
                                  {t, Vec4(pose.x, pose.y, pose.z + 360, 0)}}});
  engine::Animator* a = &anim;
  // The event sits at the very end of the roll. Without a default state there is nothing to go
  // back to, so no event is added.
  if (!back.empty()) roll.events.push_back({t, [a, back] { a->Play(back); }});
}

// Gives one plane its boost component and the child objects that component drives. The planes
// differ only in the two template types. The animator, collider and rigidbody are looked up once,
// here, so they must already be on the plane; a null plane gives a null result.
template <class Boost, class PlaneCollider>
Boost* AddBoost(World& world, GameObject* plane, const Clips& clips) {
  if (!plane) return nullptr;
  auto& boost = plane->AddComponent<Boost>();
  boost.PlayerAnimator = plane->GetComponent<engine::Animator>();
  if (boost.PlayerAnimator) AddCelebration(*boost.PlayerAnimator);
  boost.PlayerRenderer = flight::PlaneLook(*plane);
  boost.Collider = plane->GetComponent<PlaneCollider>();
  boost.PlaneRigid = plane->GetComponent<engine::Rigidbody>();

  // The plane is drawn and collides enlarged; the sphere's radius is meant in the world.
  const float scale = plane->LocalScale().x > 0 ? plane->LocalScale().x : 1.0f;
  GameObject& sphere = world.CreateObject("BoostRadius", plane);
  sphere.SetTag("BoostRadius");
  auto& volume = sphere.AddComponent<engine::SphereCollider>();
  volume.isTrigger = true;
  // The sphere is a child and inherits the plane's scale, so the radius is divided by it: at scale
  // 2 it is 1.5 locally and 3 in the world. Only the x scale is read, which assumes a uniformly
  // scaled plane, and a scale of zero or less counts as 1 to keep the division valid.
  volume.radius = layout::kBoostRadius / scale;
  volume.SetEnabled(false);  // on only while a boost or fever runs
  // The trigger sits on a child object, not on the plane, so the relay needs this pointer to reach
  // the boost component.
  sphere.AddComponent<BoostRadiusRelay>().Boost = &boost;
  boost.BoostRadius = &volume;

  // The rush's glow: a warm, quickly pulsing halo while the sphere is on.
  GameObject& glow = world.CreateObject("RushGlow", plane);
  auto& shell = glow.AddComponent<engine::Renderer>();
  shell.mesh = engine::Icosphere(kRushGlowRadius / scale, 2);
  auto glowMaterial = std::make_shared<engine::Material>();
  glowMaterial->name = "RushGlow";
  glowMaterial->baseColor = kRushGlowColour;
  glowMaterial->transparent = true;
  glowMaterial->unlit = true;
  shell.sharedMaterial = std::move(glowMaterial);
  shell.transparentQueue = true;
  auto& pulse = glow.AddComponent<engine::Animator>();
  engine::AnimState& beat = pulse.AddState("RushPulse", kRushGlowPulse, true);
  // The first and last keys are equal, so the loop has no jump. The radius of 1.5 swings between
  // 1.35 and 1.65 around the plane, once every 0.3 s.
  beat.tracks.push_back({.kind = Kind::Scale,
                         .keys = {{0, Vec4(0.9f)}, {kRushGlowPulse * 0.5f, Vec4(1.1f)},
                                  {kRushGlowPulse, Vec4(0.9f)}}});
  pulse.defaultState = "RushPulse";
  glow.SetActive(false);
  boost.RushGlow = &glow;

  GameObject& burst = world.CreateObject("Burst", plane);
  auto& sparks = burst.AddComponent<engine::ParticleSystem>();
  sparks.playOnEnable = false;  // only a rush plays it, not a respawn
  sparks.count = 40;
  sparks.lifetime = 0.7f;
  sparks.speed = 7;
  sparks.size = 0.22f;
  sparks.gravity = 0;
  sparks.color = kBoostBurstColour;
  boost.Burst = &sparks;

  GameObject& source = world.CreateObject("BoostSource", plane);
  boost.BoostSource = &source.AddComponent<engine::AudioSource>();
  boost.BoostSource->group = "SFX";
  boost.BoostInit = clips.boostInit;
  boost.BoostExplosion = clips.boostExplosion;
  boost.Celebration = clips.celebration;
  return &boost;
}

// Both planes' counters are given the same text from the core scene, so they write to one shared
// display. That builder has to run first, or the pointer copied here is null.
PlaneCrystalCollection* AddCrystalCounter(GameObject* plane, const SceneRefs& refs) {
  if (!plane) return nullptr;
  auto& counter = plane->AddComponent<PlaneCrystalCollection>();
  counter.CrystalsText = refs.crystalsText;
  return &counter;
}

GameObject* BuildSpeedLimiter(World& world, GameObject* rig) {
  if (!rig) return nullptr;
  GameObject& zone = world.CreateObject("SpeedLimiter", rig);
  zone.SetTag("SpeedLimiter");
  // A box is placed by its centre, so half the height is added to the bottom edge: 5 + 40 * 0.5 =
  // 25, which makes the zone span 5 to 45 above the rig.
  zone.SetLocalPosition(Vec3(0, layout::kLimiterBottom + layout::kLimiterHeight * 0.5f, 0));
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = Vec3(layout::kLimiterWidth, layout::kLimiterHeight, layout::kLimiterWidth);
  zone.AddComponent<SpeedLimiter>();
  return &zone;
}

// ---- the pools' templates ----

// The gate is a volume around the donut's ring, a little wider than the donut.
Build WithGate(Build inner) {
  // Wraps the pool's own builder instead of replacing it. The returned function runs once for each
  // copy, so every donut gets its own gate and its own BoostInitiator pointing at it.
  return [inner = std::move(inner)](World& world) -> GameObject& {
    GameObject& donut = inner(world);
    const auto* look = donut.GetComponent<engine::Renderer>();
    // Without a mesh to measure, a box of 2 units a side stands in, which gives a gate radius of 1
    // * 1.4 = 1.4.
    const engine::Bounds b =
        look && look->mesh ? look->mesh->bounds : engine::Bounds{Vec3(-1), Vec3(1)};
    const Vec3 half = (b.max - b.min) * 0.5f;
    GameObject& gate = world.CreateObject("Boost", &donut);
    gate.SetTag("Boost");
    // The mesh need not be centred on the donut's origin, so the gate goes to the middle of its
    // bounds.
    gate.SetLocalPosition(b.Center());
    auto& volume = gate.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    // Only the x and z extents count; the height is ignored. Half extents of 2 and 1.5 give 2 *
    // 1.4 = 2.8, in the donut's local units because the gate is its child.
    volume.radius = std::max(half.x, half.z) * layout::kGateReach;
    donut.AddComponent<BoostInitiator>().Boost = &gate;
    return donut;
  };
}

// A slow spin while the pick-up waits; once it flies, the scale state shrinks
// it and ends in Disable.
void AddPickupAnimations(engine::Animator& anim, std::string_view scaleState,
                         PickupFlight& pickup) {
  engine::AnimState& idle = anim.AddState(kIdleState, kIdleSpin, true);
  idle.tracks.push_back(
      {.kind = Kind::Rotation,
       .keys = {
           {0, Vec4(0)}, {kIdleSpin * 0.5f, Vec4(0, 180, 0, 0)}, {kIdleSpin, Vec4(0, 360, 0, 0)}}});
  // Nothing here starts this state. It is registered under the pick-up's own state name so that
  // the flight can play it through the animator DressPickup hands over.
  engine::AnimState& shrink = anim.AddState(std::string(scaleState), layout::kScaleTime);
  shrink.tracks.push_back(
      {.kind = Kind::Scale, .keys = {{0, Vec4(1)}, {layout::kScaleTime, Vec4(layout::kScaleEnd)}}});
  PickupFlight* p = &pickup;
  // Disable comes from this event at the end of the shrink, so changing kScaleTime moves both
  // together.
  shrink.events.push_back({layout::kScaleTime, [p] { p->Disable(); }});
  anim.defaultState = kIdleState;
}

// Pickup must derive from PickupFlight and have a kScaleState name. This is called inside the pool
// builders, so each copy gets its own component and animator, and the pointers between them stay
// within one object.
template <class Pickup>
Pickup& DressPickup(GameObject& o) {
  auto& pickup = o.AddComponent<Pickup>();
  auto& anim = o.AddComponent<engine::Animator>();
  AddPickupAnimations(anim, Pickup::kScaleState, pickup);
  pickup.anim = &anim;
  return pickup;
}

// Used twice under the same name: as the particle template each crystal carries, and as the
// template of the burst pool added at the end of ExtendPools.
engine::ObjectTemplate CrystalBurstTemplate() {
  return {kCrystalBurst, [](World& world) -> GameObject& {
            GameObject& o = world.CreateObject(kCrystalBurst);
            auto& sparks = o.AddComponent<engine::ParticleSystem>();
            sparks.count = 14;
            sparks.lifetime = 0.5f;
            sparks.speed = 4;
            sparks.size = 0.14f;
            sparks.gravity = 0;
            sparks.color = kCrystalBurstColour;
            // Back to its pool once the sparks are gone.
            auto& life = o.AddComponent<engine::Animator>();
            GameObject* self = &o;
            life.AddState("Burst", kBurstLife).events.push_back({kBurstLife, [self] {
                                                                   self->SetActive(false);
                                                                 }});
            life.defaultState = "Burst";
            return o;
          }};
}

// Call this once per pooler, before it builds its copies. A second call would wrap the builders
// again, giving donuts two gates and pick-ups two flight components, and would add another burst
// pool.
void ExtendPools(ObjectPooler& pooler) {
  for (ObjectPooler::Pool& pool : pooler.Pools) {
    // A reference, so assigning to it below changes the pool's own template. Each branch first
    // moves the old builder into the new one, which then calls it.
    Build& build = pool.Template.build;
    // Calling an empty std::function throws, so a pool without a builder is left as it is.
    if (!build) continue;
    const std::string_view tag = pool.tag;
    if (tag == placement::kStaticPoleDonut || tag == placement::kDynamicPoleDonut) {
      build = WithGate(std::move(build));
    } else if (tag == "Crystals") {
      build = [inner = std::move(build)](World& world) -> GameObject& {
        GameObject& o = inner(world);
        DressPickup<CrystalCollection>(o).CollectionParticleSystem = CrystalBurstTemplate();
        return o;
      };
    } else if (tag == "Magnets") {
      // A magnet vanishes with the object that holds it, which is what the pool hands out.
      build = [inner = std::move(build)](World& world) -> GameObject& {
        GameObject& magnet = inner(world);
        // The holder takes over the magnet's name and tag, so this has to happen before the magnet
        // is renamed below.
        GameObject& holder = world.CreateObject(magnet.Name());
        holder.SetTag(magnet.Tag());  // so a refill drops it like any pick-up
        magnet.SetName("Magnet");
        magnet.SetParent(&holder, false);
        // The flight and animations go on the inner magnet, while the pool places and hands out
        // the holder.
        DressPickup<MagnetCollection>(magnet);
        return holder;
      };
    } else if (tag == "Shields") {
      build = [inner = std::move(build)](World& world) -> GameObject& {
        GameObject& o = inner(world);
        DressPickup<ShieldCollection>(o);
        return o;
      };
    } else if (tag == "Lightning") {
      build = [inner = std::move(build)](World& world) -> GameObject& {
        GameObject& o = inner(world);
        DressPickup<LightningCollection>(o);
        return o;
      };
    }
  }
  // Added after the loop, because growing Pools while iterating over it could invalidate the
  // loop's iterators and the pool reference.
  ObjectPooler::Pool bursts;
  bursts.tag = kCrystalBurst;
  bursts.Template = CrystalBurstTemplate();
  bursts.size = layout::kCrystalBurstCopies;
  pooler.Pools.push_back(std::move(bursts));
}

}  // namespace

PowerUpScene BuildPowerUpScene(World& world, SceneRefs& refs) {
  PowerUpScene out;
  const Clips clips;
  out.paperBoost = AddBoost<BoostAndShield, engine::MeshCollider>(world, refs.player, clips);
  out.wrightBoost = AddBoost<WrightBoostAndShield, engine::BoxCollider>(world, refs.wright, clips);
  out.paperCrystals = AddCrystalCounter(refs.player, refs);
  out.wrightCrystals = AddCrystalCounter(refs.wright, refs);
  // The rig is found as the paper plane's parent, so without a paper plane there is no limiter
  // zone, even if the second plane exists.
  out.speedLimiter = BuildSpeedLimiter(world, refs.player ? refs.player->Parent() : nullptr);

  // Missing pools are logged but do not stop the build: the planes' boosts, counters and limiter
  // made above are still returned.
  if (auto* pooler = world.FindComponent<ObjectPooler>())
    ExtendPools(*pooler);
  else
    engine::Log::Error("the pick-ups and boost gates have no pools to ride on");
  return out;
}

}  // namespace game
