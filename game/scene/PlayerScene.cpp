// The orbit rig and everything that flies on it. Geometry: the tower's axis is
// the world y axis; the rig starts at radius 8 on the -z side and turns
// clockwise seen from above, so the planes, nose first, set off towards +x.
// The camera rides on the rig, outside the ring, looking in at the plane.

#include "game/scene/PlayerScene.h"

#include <cmath>
#include <memory>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/core/GameManager.h"
#include "game/player/Orbit.h"
#include "game/player/Flight.h"
#include "game/player/PlaneBank.h"
#include "game/player/PlaneMovement.h"
#include "game/player/PlaneRespawnDestroyer.h"
#include "game/player/PlaneSwitch.h"
#include "game/player/RagdollDestroyer.h"
#include "game/player/UnseenRelay.h"
#include "game/player/WrightMovement.h"
#include "game/menus/DistanceEnabler.h"
#include "game/menus/RunTally.h"
#include "game/scene/GameOverLayout.h"
#include "game/ui/UIKit.h"
#include "game/art/Shapes.h"
#include "game/art/Sounds.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr Vec3 kRigStart{0, 22, -8};
// Nose along the direction of travel: the meshes point +z, the rig sets off towards +x.
constexpr float kPlaneYaw = 90;
// How far the nose tips at a vertical speed of 1 or more, up or down (degrees).
constexpr float kPitchAtFullSpeed = 20;
// How far the drawn plane rolls into the fastest turn (a boost's orbit).
constexpr float kBankAtFullTurn = 35;
// The halo's blink while "Flash" is raised: one period, and the faint end of it.
constexpr float kHaloFlashPeriod = 0.3f;
constexpr float kHaloFlashLow = 0.12f;
// The planes are drawn (and collide) larger than their meshes so they read on a phone.
constexpr float kPlaneScale = 2.2f;
// Outside the ring and above it, looking down at the plane so its wings read.
constexpr Vec3 kCameraLocal{0, 10, -18};
constexpr float kCameraFov = 55;
constexpr float kCollectionRadius = 2.0f;
constexpr float kHaloRadius = 0.9f;
constexpr float kTrailBehind = 0.55f;  // the tail, behind the plane's origin
// The planes' own rim light: their edges catch the sky and lift off the pale tower.
constexpr float kPlaneRim = 1.0f;
// The wreck is thrown with a fixed impulse; its mass makes that a tumble, not a shot.
constexpr float kWreckMass = 40;
constexpr float kWreckDrag = 0.3f;
constexpr float kRespawnModelFall = 2.0f;  // seconds the model takes to settle into the plane
constexpr float kRespawnBurstLife = 1.5f;  // the burst's sparks are gone well before that
// The canvas's reference portrait, and how far past it the game-over shade reaches.
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr float kShadeOverreach = 8000;
constexpr const char* kCheckBoxSprite = "CheckBox";
constexpr const char* kBoxSprite = "Box";

constexpr Color kTrailColour{1, 1, 1, 0.85f};
// A deep blue edge under the white: the trail reads on the white tower and on the sky.
constexpr Color kTrailEdge{0.12f, 0.2f, 0.55f, 0.55f};
constexpr Color kHaloColour{1.0f, 0.93f, 0.55f, 0.55f};
constexpr Color kBurstColour{1.0f, 0.95f, 0.7f, 1};
constexpr Color kWrightWood{0.82f, 0.7f, 0.52f, 1};

// The camera's downward tilt that puts the plane's start in the middle of the view.
float CameraPitch() {
  return glm::degrees(std::atan2(kCameraLocal.y, -kCameraLocal.z));
}

std::shared_ptr<engine::Material> MakeMaterial(std::string name, Color colour,
                                               bool transparent = false) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->SetColor("_BaseColor", colour);
  m->transparent = transparent;
  return m;
}

engine::MaterialRef PlaneMaterial(const GameManager* gm) {
  if (gm && gm->ColorIndex >= 0 && size_t(gm->ColorIndex) < gm->Colors.size() &&
      gm->Colors[size_t(gm->ColorIndex)])
    return gm->Colors[size_t(gm->ColorIndex)];
  return MakeMaterial("PlanePaper", Color(1));
}

GameObject& Cylinder(engine::World& world) {
  if (GameObject* c = world.Find("Cylinder")) return *c;
  GameObject& c = world.CreateObject("Cylinder");
  c.SetPosition(Vec3(0));
  return c;
}

// What each plane carries besides its body: the pieces both flight components point at.
struct PlaneParts {
  GameObject* collectionRadius = nullptr;
  GameObject* trail = nullptr;
  engine::TrailRenderer* trailRenderer = nullptr;
  GameObject* halo = nullptr;
  engine::Animator* haloAnimator = nullptr;
  engine::AudioSource* sfx = nullptr;
  engine::AudioSource* magnet = nullptr;
};

PlaneParts BuildPlaneParts(engine::World& world, GameObject& plane) {
  PlaneParts p;

  GameObject& radius = world.CreateObject("PlaneRadius", &plane);
  radius.SetTag("PlaneRadius");
  auto& sensor = radius.AddComponent<engine::SphereCollider>();
  sensor.isTrigger = true;
  sensor.radius = kCollectionRadius;
  radius.SetActive(false);  // the menu does not collect
  p.collectionRadius = &radius;

  GameObject& trail = world.CreateObject("Trail", &plane);
  trail.SetLocalPosition(Vec3(0, 0, -kTrailBehind));
  auto& ribbon = trail.AddComponent<engine::TrailRenderer>();
  ribbon.color = kTrailColour;
  ribbon.edgeColor = kTrailEdge;
  ribbon.width = 0.3f;
  ribbon.edgeWidth = 2.2f;
  ribbon.lifetime = 0.55f;
  p.trail = &trail;
  p.trailRenderer = &ribbon;

  // Shown in the menu with "Flash" raised, as the hovering plane wears it.
  GameObject& halo = world.CreateObject("InvincibiltyHalo", &plane);
  auto& ring = halo.AddComponent<engine::Renderer>();
  ring.mesh = HaloRing(kHaloRadius);
  ring.sharedMaterial = MakeMaterial("Halo", kHaloColour, true);
  ring.sharedMaterial->unlit = true;
  ring.transparentQueue = true;
  auto& haloVolume = halo.AddComponent<engine::SphereCollider>();
  haloVolume.isTrigger = true;
  haloVolume.radius = kHaloRadius;
  // Its own material from the start, so the flash's alpha never copies one mid-run.
  ring.GetMaterial();
  // "Flash" raised (the start halo, the hover): the ring blinks; lowered, it
  // breathes. Only the ring's look changes, never the volume that clears.
  auto& haloAnim = halo.AddComponent<engine::Animator>();
  haloAnim.AddBool("Flash", true);
  using Kind = engine::AnimTrack::Kind;
  const float glow = kHaloColour.w;
  engine::AnimState& flash = haloAnim.AddState("HaloFlash", kHaloFlashPeriod, true);
  flash.tracks.push_back({.kind = Kind::Scale, .keys = {{0, Vec4(1)}}});
  flash.tracks.push_back({.kind = Kind::Alpha,
                          .keys = {{0, Vec4(glow)},
                                   {kHaloFlashPeriod * 0.5f, Vec4(kHaloFlashLow)},
                                   {kHaloFlashPeriod, Vec4(glow)}}});
  flash.transitions.push_back({.parameter = "Flash", .when = false, .to = "HaloPulse"});
  engine::AnimState& pulse = haloAnim.AddState("HaloPulse", 0.6f, true);
  pulse.tracks.push_back(
      {.kind = Kind::Scale, .keys = {{0, Vec4(1)}, {0.3f, Vec4(1.15f)}, {0.6f, Vec4(1)}}});
  pulse.tracks.push_back({.kind = Kind::Alpha, .keys = {{0, Vec4(glow)}}});
  pulse.transitions.push_back({.parameter = "Flash", .when = true, .to = "HaloFlash"});
  haloAnim.defaultState = "HaloFlash";
  p.halo = &halo;
  p.haloAnimator = &haloAnim;

  GameObject& sfx = world.CreateObject("SFXSource", &plane);
  p.sfx = &sfx.AddComponent<engine::AudioSource>();
  p.sfx->group = "SFX";

  GameObject& magnet = world.CreateObject("MagnetSource", &plane);
  p.magnet = &magnet.AddComponent<engine::AudioSource>();
  p.magnet->group = "SFX";
  p.magnet->loop = true;
  p.magnet->clip = MakeSound("MagnetHum");
  return p;
}

// The body every plane shares: kinematic and weightless while it hovers in the
// menu, moving only along the vertical inside the rig.
engine::Rigidbody& AddBody(GameObject& plane, const PlaneFlightConfig& tuning) {
  auto& body = plane.AddComponent<engine::Rigidbody>();
  body.mass = tuning.mass;
  body.drag = tuning.drag;
  body.useGravity = false;
  body.isKinematic = true;
  body.constraints.freezeX = true;
  body.constraints.freezeZ = true;
  return body;
}

// The plane's drawing-only pair under its body: "PlanePitch" pitches, and
// "PlaneModel" inside it rolls and carries the renderers (the roll innermost,
// as an aircraft's is, so a bank never swings the nose off the travel). The
// body keeps its yaw and never turns, so its colliders stay where the physics
// put them. The model hands its renderer's "unseen" to the body, whose
// collision control ends a run that leaves the view.
struct PlaneLook {
  GameObject* pitch;
  GameObject* model;
};

PlaneLook AddLook(engine::World& world, GameObject& plane) {
  GameObject& pitch = world.CreateObject(flight::kPitchName, &plane);
  GameObject& model = world.CreateObject(flight::kModelName, &pitch);
  model.AddComponent<UnseenRelay>().Body = &plane;
  return {&pitch, &model};
}

// The drawn plane pitches with "vSpeed" (its vertical speed clamped to -1..1):
// nose up climbing, level at rest, nose down sinking; and rolls with "Bank"
// (`PlaneBank`, the measured turn), the wing towards the tower down.
engine::Animator& AddClimbAnimator(GameObject& plane, const PlaneLook& look) {
  auto& anim = plane.AddComponent<engine::Animator>();
  anim.AddFloat("vSpeed", 0);
  anim.AddFloat("Bank", 0);
  engine::AnimState& climb = anim.AddState("Climb", 1, true);
  using Kind = engine::AnimTrack::Kind;
  // Euler x turns the nose down.
  climb.tracks.push_back({.kind = Kind::Rotation,
                          .target = look.pitch,
                          .keys = {{-1, Vec4(kPitchAtFullSpeed, 0, 0, 0)},
                                   {0, Vec4(0)},
                                   {1, Vec4(-kPitchAtFullSpeed, 0, 0, 0)}},
                          .parameter = "vSpeed"});
  climb.tracks.push_back({.kind = Kind::Rotation,
                          .target = look.model,
                          .keys = {{-1, Vec4(0, 0, -kBankAtFullTurn, 0)},
                                   {0, Vec4(0)},
                                   {1, Vec4(0, 0, kBankAtFullTurn, 0)}},
                          .parameter = "Bank"});
  anim.defaultState = "Climb";
  plane.AddComponent<PlaneBank>().anim = &anim;
  return anim;
}

// Removes an effect object once its animation has played out.
void DestroyAtEnd(engine::World& world, GameObject& o, engine::AnimState& state) {
  GameObject* self = &o;
  engine::World* w = &world;
  state.events.push_back({state.length, [w, self] { w->Destroy(*self); }});
}

engine::ObjectTemplate RespawnBurst(std::string name) {
  return {std::move(name), [](engine::World& world) -> GameObject& {
            GameObject& o = world.CreateObject("RespawnBurst");
            auto& burst = o.AddComponent<engine::ParticleSystem>();
            burst.count = 28;
            burst.lifetime = 1.0f;
            burst.speed = 3.5f;
            burst.size = 0.18f;
            burst.gravity = 0;
            burst.color = kBurstColour;
            o.AddComponent<PlaneRespawnDestroyer>();
            auto& life = o.AddComponent<engine::Animator>();
            DestroyAtEnd(world, o, life.AddState("Burst", kRespawnBurstLife));
            life.defaultState = "Burst";
            return o;
          }};
}

// A copy of the plane as it looks now (its current shape) settling into place.
engine::ObjectTemplate RespawnModel(engine::Renderer* planeRenderer) {
  return {"PlayerRespawn", [planeRenderer](engine::World& world) -> GameObject& {
            GameObject& o = world.CreateObject("PlayerRespawn");
            auto& r = o.AddComponent<engine::Renderer>();
            r.mesh = planeRenderer ? planeRenderer->mesh : PaperPlane(0);
            r.sharedMaterial = planeRenderer ? planeRenderer->sharedMaterial : nullptr;
            r.rimLight = kPlaneRim;
            o.AddComponent<PlaneRespawnDestroyer>();
            auto& anim = o.AddComponent<engine::Animator>();
            engine::AnimState& fall = anim.AddState("Settle", kRespawnModelFall);
            fall.tracks.push_back({.kind = engine::AnimTrack::Kind::Offset,
                                   .keys = {{0, Vec4(0, 2.0f / kPlaneScale, 0, 0)}, {kRespawnModelFall, Vec4(0)}}});
            DestroyAtEnd(world, o, fall);
            anim.defaultState = "Settle";
            return o;
          }};
}

engine::ObjectTemplate Wreck(std::string name, std::vector<engine::Renderer*> looks) {
  return {std::move(name), [looks](engine::World& world) -> GameObject& {
            GameObject& o = world.CreateObject("Wreck");
            auto& body = o.AddComponent<engine::Rigidbody>();
            body.mass = kWreckMass;
            body.drag = kWreckDrag;
            // The destroyer hears the visibility of the renderer on its own object.
            for (size_t i = 0; i < looks.size(); ++i) {
              GameObject& part = i == 0 ? o : world.CreateObject("WreckPart", &o);
              if (i > 0) part.SetLocalPosition(looks[i]->Object().LocalPosition());
              auto& r = part.AddComponent<engine::Renderer>();
              r.mesh = looks[i]->mesh;
              r.rimLight = looks[i]->rimLight;
              // The plane as it looked when it fell: its shape, colour and texture.
              if (const engine::Material* m = looks[i]->EffectiveMaterial()) r.SetMaterial(*m);
            }
            auto& destroyer = o.AddComponent<RagdollDestroyer>();
            destroyer.rigid = &body;
            return o;
          }};
}

struct Built {
  GameObject* object;
  engine::Renderer* renderer;
  engine::Rigidbody* body;
  engine::Animator* anim;
  PlaneParts parts;
};

// The references both planes' flight components take from their parts.
template <class Movement, class PlaneCollider>
void WireFlight(Movement& m, GameObject& plane, const PlaneParts& parts, PlaneCollider* collider,
                const PlaneFlightConfig& tuning, const char* burstName) {
  m.RespawnParticleSystem = RespawnBurst(burstName);
  m.CollectionRadius = parts.collectionRadius;
  m.Trail = parts.trail;
  m.InvincibiltyHalo = parts.halo;
  m.Player = &plane;
  m.RendererTrail = parts.trailRenderer;
  m.PlaneCollider = collider;
  m.playerSpeed = tuning.playerSpeed;
  m.SFXSource = parts.sfx;
  m.MagnetSource = parts.magnet;
  m.Respawn = MakeSound("Respawn");
  m.InvinzHalo = parts.haloAnimator;
}

Built BuildPaperPlane(engine::World& world, GameObject& rig, const PlaneFlightConfig& tuning,
                      engine::MaterialRef colour, const std::vector<engine::MeshRef>& shapes) {
  GameObject& plane = world.CreateObject("Player", &rig);
  plane.SetTag("Player");
  plane.SetLocalPosition(Vec3(0));
  plane.SetLocalRotation(engine::EulerDeg(0, kPlaneYaw, 0));
  plane.SetLocalScale(Vec3(kPlaneScale));
  const PlaneLook look = AddLook(world, plane);
  auto& r = look.model->AddComponent<engine::Renderer>();
  r.mesh = shapes[0];
  r.sharedMaterial = std::move(colour);
  r.rimLight = kPlaneRim;
  r.castsContactShadow = true;
  auto& collider = plane.AddComponent<engine::MeshCollider>();
  collider.mesh = shapes[0];
  engine::Rigidbody& body = AddBody(plane, tuning);
  engine::Animator& anim = AddClimbAnimator(plane, look);
  PlaneParts parts = BuildPlaneParts(world, plane);

  auto& pm = plane.AddComponent<PlaneMovement>();
  WireFlight(pm, plane, parts, &collider, tuning, "RespawnParticleSystem");
  pm.PlaneRenderer = &r;
  pm.PlayerRespawn = RespawnModel(&r);
  return {&plane, &r, &body, &anim, parts};
}

Built BuildWright(engine::World& world, GameObject& rig, const PlaneFlightConfig& tuning,
                  engine::MaterialRef colour, std::vector<engine::Renderer*>& pieces) {
  GameObject& plane = world.CreateObject("Wright", &rig);
  plane.SetTag("WrightFlyer");
  plane.SetLocalPosition(Vec3(0));
  plane.SetLocalRotation(engine::EulerDeg(0, kPlaneYaw, 0));
  plane.SetLocalScale(Vec3(kPlaneScale));

  const PlaneLook look = AddLook(world, plane);
  const std::vector<MeshPart> parts = WrightFlyerParts();
  const auto wood = MakeMaterial("WrightWood", kWrightWood);
  engine::Renderer* main = nullptr;
  for (const MeshPart& part : parts) {
    // The lower wing sits at the plane's origin: it is the model's own renderer,
    // in the plane's colour; the rest are its further parts.
    const bool own = part.offset == Vec3(0) && !main;
    GameObject& holder = own ? *look.model : world.CreateObject(part.name, look.model);
    if (!own) holder.SetLocalPosition(part.offset);
    auto& r = holder.AddComponent<engine::Renderer>();
    r.mesh = part.mesh;
    r.sharedMaterial = own ? colour : wood;
    r.rimLight = kPlaneRim;
    r.castsContactShadow = own;
    if (own)
      main = &r;
    else
      pieces.push_back(&r);
  }
  const engine::Bounds box = WrightFlyerBounds(parts);
  auto& collider = plane.AddComponent<engine::BoxCollider>();
  collider.size = box.max - box.min;
  collider.center = box.Center();
  engine::Rigidbody& body = AddBody(plane, tuning);
  engine::Animator& anim = AddClimbAnimator(plane, look);
  PlaneParts planeParts = BuildPlaneParts(world, plane);

  auto& wm = plane.AddComponent<WrightMovement>();
  WireFlight(wm, plane, planeParts, &collider, tuning, "WrightRespawnParticleSystem");
  wm.PlaneRenderer = main;
  wm.WrightRenderers = pieces;
  // Only flown once chosen; the plane switch turns it on at the first frame.
  plane.SetActive(false);
  return {&plane, main, &body, &anim, planeParts};
}

void PlaceCamera(engine::World& world, GameObject& rig, SceneRefs& refs) {
  engine::Camera* camera = refs.mainCamera;
  if (!camera)
    if (GameObject* o = world.Find("MainCamera")) camera = o->GetComponent<engine::Camera>();
  if (!camera) {
    GameObject& o = world.CreateObject("MainCamera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<engine::Camera>();
  }
  if (!world.mainCamera) world.mainCamera = camera;
  refs.mainCamera = camera;
  GameObject& o = camera->Object();
  o.SetParent(&rig, false);
  o.SetLocalPosition(kCameraLocal);
  o.SetLocalRotation(engine::EulerDeg(CameraPitch(), 0, 0));
  camera->fieldOfView = kCameraFov;
}

constexpr LabelStyle kButtonLabel{.fontSize = 72, .color = kInk};
// The card's softer lines: the ink, a little lighter, still well above 4.5:1.
constexpr Color kSoftInk{kInk.x, kInk.y, kInk.z, 0.78f};
constexpr Color kBadge{1.0f, 0.8f, 0.25f, 1};  // "New best!": gold, with the ink on it
constexpr float kFlourishLength = 0.7f;

// An icon at the left end of a button, before its label: how a phone game
// marks its retry and home controls.
void AddIcon(engine::World& world, engine::Button& button, const char* sprite) {
  MakeIcon(world, button.Object().Name() + "Icon", button.Object(),
           {.anchorMin = Vec2(0, 0.5f),
            .anchorMax = Vec2(0, 0.5f),
            .position = Vec2(100, 0),
            .size = Vec2(110, 110)},
           sprite);
}

// A row of the card: centred, at a height of the reference portrait.
UIRect Row(float y, Vec2 size) {
  return {.anchorMin = Vec2(0.5f, y), .anchorMax = Vec2(0.5f, y), .size = size};
}

// "New best!" on a gold badge between two stars; it pops in and the stars turn.
void BuildNewBest(engine::World& world, GameObject& panel, DistanceEnabler& distance) {
  const auto& at = layout::kGameOver;
  engine::Image& badge = MakeImage(world, "NewBestBadge", panel, Row(at.newBest, at.newBestSize), kBadge);
  badge.cornerRadius = at.newBestSize.y / 2;
  badge.raycastTarget = false;
  GameObject& b = badge.Object();
  MakeLabel(world, "NewBestText", b, "New best!", Stretch(), {.fontSize = 62, .color = kInk})
      .raycastTarget = false;
  auto& flourish = b.AddComponent<engine::Animator>();
  engine::AnimState& pop = flourish.AddState(DistanceEnabler::kNewBestState, kFlourishLength);
  pop.tracks.push_back({.kind = engine::AnimTrack::Kind::Scale,
                        .keys = {{0, engine::Vec4(0.2f, 0.2f, 1, 0)},
                                 {0.3f, engine::Vec4(1.2f, 1.2f, 1, 0)},
                                 {kFlourishLength, engine::Vec4(1, 1, 1, 0)}}});
  for (int side : {-1, 1}) {
    engine::Image& star = MakeIcon(world, side < 0 ? "NewBestStarLeft" : "NewBestStarRight", b,
                                   {.anchorMin = Vec2(side < 0 ? 0.0f : 1.0f, 0.5f),
                                    .anchorMax = Vec2(side < 0 ? 0.0f : 1.0f, 0.5f),
                                    .position = Vec2(float(side) * 70, 0),
                                    .size = Vec2(90)},
                                   "Star", kBadge);
    pop.tracks.push_back({.kind = engine::AnimTrack::Kind::Rotation,
                          .target = &star.Object(),
                          .keys = {{0, engine::Vec4(0, 0, -180.0f * float(side), 0)},
                                   {kFlourishLength, engine::Vec4(0)}}});
  }
  b.SetActive(false);
  distance.NewBestBadge = &b;
  distance.NewBestAnimator = &flourish;
}

// The end of a run: the layer "GameCanvas" with "GameOverPanel" (the score,
// a new best, the run's crystals, the next thing to buy, Retry, Home), hidden
// until the collision control shows it.
void BuildGameOver(engine::World& world, SceneRefs& refs, Orbit& orbit, PlayerScene& out) {
  const auto& at = layout::kGameOver;
  GameManager* gm = refs.gameManager;
  PlaneMovement* pm = out.planeMovement;
  WrightMovement* wm = out.wrightMovement;
  GameObject& layer = MakePanel(world, "GameCanvas", refs.canvas->Object());
  GameObject& panel = MakePanel(world, "GameOverPanel", layer);
  Place(*panel.GetComponent<engine::Image>(), {.size = Vec2(kReferenceWidth, kReferenceHeight)});
  // The shade reaches well past the panel, so it covers (and takes the taps
  // of) a screen of any shape.
  MakeImage(world, "GameOverShade", panel,
            {.anchorMin = Vec2(0), .anchorMax = Vec2(1), .size = Vec2(kShadeOverreach)},
            kPanelCard.shade);
  MakeCard(world, "GameOverCard", panel,
           {.anchorMin = Vec2(0.5f), .anchorMax = Vec2(0.5f), .position = at.cardOffset,
            .size = at.card});
  MakeCardTitle(world, "GameOverText", panel, "Game Over", Row(at.title, Vec2(1000, 160)));
  MakeLabel(world, "GameOverScoreCaption", panel, "Score", Row(at.caption, Vec2(800, 100)),
            {.fontSize = 64, .color = kSoftInk});
  engine::Text& score = MakeLabel(world, "GameOverScoreText", panel, "0",
                                  Row(at.score, Vec2(800, 190)), {.fontSize = 170, .color = kInk});
  engine::Text& best = MakeLabel(world, "GameOverBestText", panel, "", Row(at.best, Vec2(800, 90)),
                                 {.fontSize = 60, .color = kSoftInk});
  best.Object().SetActive(false);
  // The run's score at once, the best (kept and reported) half a second later.
  auto& distance = panel.AddComponent<DistanceEnabler>();
  distance.DistanceLabel = &score;
  distance.DistanceText = &best;
  BuildNewBest(world, panel, distance);

  auto& tally = world.CreateObject("RunTally").AddComponent<RunTally>();
  tally.GameOverPanel = &panel;
  tally.RunCrystalsText = &MakePriceLabel(world, "RunCrystalsText", panel,
                                          Row(at.crystals, Vec2(130, 80)), 0, 64, kInk);
  tally.NextBuyText = &MakeLabel(world, "NextBuyText", panel, "", Row(at.nextBuy, Vec2(860, 70)),
                                 {.fontSize = 46, .color = kSoftInk});
  tally.NextBuyText->Object().SetActive(false);

  engine::Button& retry = MakeTextButton(world, "RetryButton", panel, Row(at.retry, at.button),
                                         "Retry", kCardPill, kButtonLabel);
  engine::Button& home = MakeTextButton(world, "HomeButton", panel, Row(at.home, at.button),
                                        "Home", kCardPill, kButtonLabel);
  AddIcon(world, retry, "Retry");
  AddIcon(world, home, "Home");
  GameObject* panelObject = &panel;
  GameObject* gamePanel = refs.gamePanel;
  GameObject* inGame = refs.inGameCanvas;
  Orbit* orbitPtr = &orbit;
  // A retry needs the run flow's respawn and the plane's; the rig and the
  // planes snap back too, so a plane lost below the view comes back in it.
  // The in-run interface a death hid comes back; the run flow shows its panel.
  retry.onClick.push_back([gm, pm, wm, orbitPtr, panelObject, inGame] {
    panelObject->SetActive(false);
    if (gm) gm->GameRestart();
    if (inGame) inGame->SetActive(true);
    pm->Retry();
    wm->Retry();
    orbitPtr->Reorient();
  });
  // Home pairs the run flow's return with the plane's; the rig goes back to
  // its start. The in-run interface is ready again, its panel hidden until
  // Play. The pause panel's Home leaves the same way.
  refs.goHome = [gm, pm, wm, orbitPtr, panelObject, gamePanel, inGame] {
    panelObject->SetActive(false);
    if (gamePanel) gamePanel->SetActive(false);
    if (inGame) inGame->SetActive(true);
    if (gm) gm->GameStop();
    pm->Home();
    wm->Home();
    orbitPtr->ReorientFromDeath();
  };
  home.onClick.push_back(refs.goHome);
  // The layer stays up; the collision control shows it again at each end of a run.
  panel.SetActive(false);
  out.gameCanvas = &layer;
  out.gameOverPanel = &panel;
  refs.gameCanvas = &layer;
  refs.gameOverPanel = &panel;
  out.gameOverScore = &score;
  out.gameOverBest = &best;
  out.distance = &distance;
  out.retryButton = &retry;
  out.homeButton = &home;
  out.runTally = &tally;
}

}  // namespace

PlayerScene BuildPlayerScene(engine::World& world, const Config& config, SceneRefs& refs) {
  PlayerScene out;
  std::string error;
  if (!ReadFlightConfig(config.raw, out.flight, error)) {
    engine::Log::Error(error + "; flying with the built-in values");
    out.flight = FlightConfig{};
  }
  world.GetPhysics().gravity = Vec3(0, out.flight.gravity, 0);

  GameManager* gm = refs.gameManager;
  GameObject& cylinder = Cylinder(world);
  out.cylinder = &cylinder;

  GameObject& rig = world.CreateObject("OrbitRig");
  rig.SetPosition(kRigStart);
  out.orbitRig = &rig;

  std::vector<engine::MeshRef> shapes;
  for (int i = 0; i < kPaperPlaneShapes; ++i) shapes.push_back(PaperPlane(i));
  const engine::MaterialRef colour = PlaneMaterial(gm);

  Built paper = BuildPaperPlane(world, rig, out.flight.paperPlane, colour, shapes);
  std::vector<engine::Renderer*> wrightPieces;
  Built wright = BuildWright(world, rig, out.flight.wright, colour, wrightPieces);
  out.player = paper.object;
  out.wright = wright.object;
  out.planeMovement = paper.object->GetComponent<PlaneMovement>();
  out.wrightMovement = wright.object->GetComponent<WrightMovement>();
  refs.player = paper.object;
  refs.wright = wright.object;

  out.paperWreck = Wreck("QorRagdoll", {paper.renderer});
  std::vector<engine::Renderer*> wrightLooks{wright.renderer};
  wrightLooks.insert(wrightLooks.end(), wrightPieces.begin(), wrightPieces.end());
  out.wrightWreck = Wreck("WrightRagdoll", wrightLooks);

  auto& orbit = rig.AddComponent<Orbit>();
  orbit.Cylinder = &cylinder;
  orbit.Plane = paper.object;
  orbit.Wright = wright.object;
  out.orbit = &orbit;

  PlaceCamera(world, rig, refs);

  GameObject& chooser = world.CreateObject("PlaneSwitch");
  auto& ps = chooser.AddComponent<PlaneSwitch>();
  ps.PlaneObject = paper.object;
  ps.Wright = wright.object;
  // The shop's own colour and texture lists replace these once it exists.
  if (gm) ps.PlaneColors = gm->Colors;
  ps.PlaneMeshes = shapes;
  ps.PlaneCollider = paper.object->GetComponent<engine::MeshCollider>();
  ps.PlaneMesh = paper.renderer;
  ps.CheckBox = kCheckBoxSprite;
  ps.Box = kBoxSprite;
  ps.PlaneRenderer = paper.renderer;
  ps.WrightRenderer = wright.renderer;
  out.planeSwitch = &ps;

  PlaneMovement* pm = out.planeMovement;
  WrightMovement* wm = out.wrightMovement;

  // One touch flies whichever plane is live; the other ignores it.
  if (refs.gamePanel) {
    GameObject& touch = world.CreateObject("TouchControl", refs.gamePanel);
    auto& control = touch.AddComponent<engine::TouchControl>();
    control.onPress.push_back([pm, wm] {
      pm->Flap();
      wm->Flap();
    });
    control.onRelease.push_back([pm, wm] {
      pm->NoFlap();
      wm->NoFlap();
    });
    out.touchControl = &control;
  }

  // The run core bound its own start first; the planes follow it.
  if (refs.playButton)
    refs.playButton->onClick.push_back([pm, wm] {
      pm->StartGame();
      wm->StartGame();
    });

  if (refs.canvas) BuildGameOver(world, refs, orbit, out);
  return out;
}

}  // namespace game
