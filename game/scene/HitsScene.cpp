// Both planes get the same collision control, wired to their own sound
// source, animator, renderer and wreck; the camera shakes, the panels of the
// run's end are the flight's game-over panel and an empty continue layer.

#include "game/scene/HitsScene.h"

#include <memory>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "game/player/Flight.h"
#include "game/art/Shapes.h"
#include "game/art/Sounds.h"
#include "game/hits/PaperPlaneCollisionControl.h"
#include "game/hits/WrightCollisionControl.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"
#include "game/ui/UIKit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

constexpr float kShredLife = 1.2f;  // the sparks are gone well before that
constexpr float kAuraRadius = 1.3f;
constexpr float kPop = 1.15f;  // the plane swells this much when it breaks an obstacle
constexpr float kPopTime = 0.25f;
constexpr Color kShredColour{0.96f, 0.95f, 0.9f, 1};  // paper
constexpr Color kAuraColour{1.0f, 0.9f, 0.3f, 0.9f};  // the lightning pick-up's yellow
constexpr float kCrackle = 0.18f;  // the aura's flicker, so it reads as live current
constexpr Color kBoltColour{0.75f, 0.9f, 1.0f, 1};

engine::ObjectTemplate Shreds() {
  return {"ShredParticleSystem", [](engine::World& world) -> GameObject& {
            GameObject& o = world.CreateObject("Shreds");
            auto& burst = o.AddComponent<engine::ParticleSystem>();
            burst.count = 40;
            burst.lifetime = 1.0f;
            burst.speed = 7;
            burst.size = 0.16f;
            burst.gravity = 6;
            burst.color = kShredColour;
            auto& life = o.AddComponent<engine::Animator>();
            engine::AnimState& s = life.AddState("Shreds", kShredLife);
            GameObject* self = &o;
            engine::World* w = &world;
            s.events.push_back({kShredLife, [w, self] { w->Destroy(*self); }});
            life.defaultState = "Shreds";
            return o;
          }};
}

// The plane's climb animator also plays a short swell for each broken obstacle.
void AddBreakCelebration(engine::Animator& anim, GameObject& plane) {
  const Vec4 base(plane.LocalScale(), 0);
  engine::AnimState& pop = anim.AddState("BreakCelebration", kPopTime);
  pop.tracks.push_back({.kind = engine::AnimTrack::Kind::Scale,
                        .keys = {{0, base}, {kPopTime * 0.4f, base * kPop}, {kPopTime, base}}});
}

engine::GameObject& MakeAura(engine::World& world, GameObject& plane) {
  GameObject& aura = world.CreateObject("LightningAura", &plane);
  auto& r = aura.AddComponent<engine::Renderer>();
  r.mesh = HaloRing(kAuraRadius / plane.LocalScale().x);
  auto m = std::make_shared<engine::Material>();
  m->name = "LightningAura";
  m->baseColor = kAuraColour;
  m->transparent = true;
  m->unlit = true;
  // A second ring across the first: a cage of current round the plane.
  GameObject& cross = world.CreateObject("LightningAuraCross", &aura);
  cross.SetLocalRotation(engine::EulerDeg(0, 0, 90));
  auto& crossRing = cross.AddComponent<engine::Renderer>();
  crossRing.mesh = r.mesh;
  crossRing.sharedMaterial = m;
  crossRing.transparentQueue = true;
  r.sharedMaterial = std::move(m);
  r.transparentQueue = true;
  auto& anim = aura.AddComponent<engine::Animator>();
  engine::AnimState& crackle = anim.AddState("LightningCrackle", kCrackle, true);
  crackle.tracks.push_back({.kind = engine::AnimTrack::Kind::Scale,
                            .keys = {{0, Vec4(1)}, {kCrackle * 0.35f, Vec4(1.14f)},
                                     {kCrackle * 0.7f, Vec4(0.94f)}, {kCrackle, Vec4(1)}}});
  crackle.tracks.push_back({.kind = engine::AnimTrack::Kind::Alpha,
                            .keys = {{0, Vec4(kAuraColour.w)}, {kCrackle * 0.5f, Vec4(0.35f)},
                                     {kCrackle, Vec4(kAuraColour.w)}}});
  anim.defaultState = "LightningCrackle";
  aura.SetActive(false);
  return aura;
}

template <class Control, class Movement>
Control& Wire(engine::World& world, GameObject& plane, Movement& movement, SceneRefs& refs,
              const PlayerScene& flight, const engine::ObjectTemplate& wreck,
              const engine::ObjectTemplate& shreds) {
  GameObject& boltStart = world.CreateObject("LightningBolt", &plane);
  auto& bolt = boltStart.AddComponent<engine::LightningBolt>();
  bolt.color = kBoltColour;

  auto& c = plane.AddComponent<Control>();
  c.LBSI = &bolt;
  c.SFXSource = movement.SFXSource;
  // The plane's own thump at the end of a run sits under the audio manager's loss sound.
  c.Death = MakeSound("Loss");
  c.Celebration = MakeSound("ObstacleBreak");
  c.lightningzap = MakeSound("Lightning");
  c.PlayerAnimator = plane.GetComponent<engine::Animator>();
  if (c.PlayerAnimator) AddBreakCelebration(*c.PlayerAnimator, plane);
  c.PlayerRenderer = flight::PlaneLook(plane);
  c.ShredParticleSystem = shreds;
  c.InGameCanvas = refs.inGameCanvas;
  c.GameOverPanel = flight.gameOverPanel;
  c.GameCanvas = flight.gameCanvas;
  c.Player = &plane;
  c.PlayerRagdoll = wreck;
  c.Shake = refs.mainCamera;
  return c;
}

}  // namespace

HitsScene BuildHitsScene(engine::World& world, SceneRefs& refs, const PlayerScene& flight) {
  HitsScene out;
  out.shreds = Shreds();
  if (refs.canvas) {
    GameObject& offer = MakePanel(world, "ContinueCanvas", refs.canvas->Object());
    offer.SetActive(false);
    out.continueCanvas = &offer;
    refs.continueCanvas = &offer;
  }
  if (flight.player && flight.planeMovement) {
    out.paperControl = &Wire<PaperPlaneCollisionControl>(
        world, *flight.player, *flight.planeMovement, refs, flight, flight.paperWreck, out.shreds);
    out.paperControl->ContinueCanvas = out.continueCanvas;
    // One aura, on the paper plane: the second plane's lightning shows by its bolts.
    out.lightningAura = &MakeAura(world, *flight.player);
    refs.lightningAura = out.lightningAura;
  }
  if (flight.wright && flight.wrightMovement) {
    out.wrightControl = &Wire<WrightCollisionControl>(
        world, *flight.wright, *flight.wrightMovement, refs, flight, flight.wrightWreck, out.shreds);
    out.wrightControl->ContinueCanvas = out.continueCanvas;
  }
  return out;
}

}  // namespace game
