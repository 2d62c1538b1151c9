// Both planes get the same shield and magnet: a bubble child tagged "Shield"
// that smashes what it meets, the halo's clearing, and a field ring under the
// collection radius that shows while the magnet pulls.

#include "game/scene/ShieldScene.h"

#include <memory>

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/art/Shapes.h"
#include "game/art/Sounds.h"
#include "game/hits/InvincibiltyExplosions.h"
#include "game/hits/Magnet.h"
#include "game/hits/Shield.h"
#include "game/hits/ShieldCollision.h"
#include "game/hits/WrightShield.h"
#include "game/player/PlaneMovement.h"
#include "game/player/WrightMovement.h"

namespace game {

namespace {

// The art's magnet is a mesh function of the same name, hence `class Magnet` below.
using engine::Color;
using engine::GameObject;
using engine::Vec4;
using Kind = engine::AnimTrack::Kind;

constexpr float kBubbleRadius = 1.7f;  // metres around the plane, whatever its scale
constexpr Color kBubbleColour{0.55f, 0.85f, 1.0f, 0.32f};
constexpr float kBubbleBreath = 1.2f;    // one slow swell while the shield holds
constexpr float kAlertTime = 0.5f;       // each warning: the bubble all but vanishes, then returns
constexpr float kAlertLow = 0.04f;
constexpr float kSmashTime = 0.2f;       // a smash knocks the bubble out a little
constexpr float kSmashSwell = 1.18f;
constexpr float kFieldRadius = 2.4f;     // the ring a player sees, not the reach itself
constexpr Color kFieldColour{0.95f, 0.45f, 0.85f, 0.5f};
constexpr float kFieldPeriod = 0.8f;

std::shared_ptr<engine::Material> SeeThrough(const char* name, Color colour) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->baseColor = colour;
  m->transparent = true;
  return m;
}

// A one-off state that hands back to `idle` when it is done.
engine::AnimState& OneOff(engine::Animator& anim, const char* name, float length, const char* idle) {
  engine::AnimState& s = anim.AddState(name, length);
  engine::Animator* a = &anim;
  s.events.push_back({length, [a, idle] { a->Play(idle); }});
  return s;
}

GameObject& MakeBubble(engine::World& world, GameObject& plane, engine::Animator*& animator) {
  const float local = kBubbleRadius / plane.LocalScale().x;
  GameObject& bubble = world.CreateObject("ShieldRadius", &plane);
  bubble.SetTag("Shield");
  auto& shell = bubble.AddComponent<engine::Renderer>();
  shell.mesh = ShieldBubble(local);
  shell.sharedMaterial = SeeThrough("ShieldBubble", kBubbleColour);
  shell.transparentQueue = true;
  shell.GetMaterial();  // its own copy, so the warnings' alpha stays on this bubble
  auto& volume = bubble.AddComponent<engine::SphereCollider>();
  volume.isTrigger = true;
  volume.radius = local;

  auto& anim = bubble.AddComponent<engine::Animator>();
  const float a = kBubbleColour.w;
  engine::AnimState& idle = anim.AddState("ShieldIdle", kBubbleBreath, true);
  idle.tracks.push_back({.kind = Kind::Scale,
                         .keys = {{0, Vec4(1)}, {kBubbleBreath * 0.5f, Vec4(1.05f)}, {kBubbleBreath, Vec4(1)}}});
  idle.tracks.push_back({.kind = Kind::Alpha, .keys = {{0, Vec4(a)}}});
  engine::AnimState& alert = OneOff(anim, "ShieldAlert", kAlertTime, "ShieldIdle");
  alert.tracks.push_back({.kind = Kind::Scale, .keys = {{0, Vec4(1)}}});
  alert.tracks.push_back({.kind = Kind::Alpha,
                          .keys = {{0, Vec4(a)}, {kAlertTime * 0.3f, Vec4(kAlertLow)},
                                   {kAlertTime * 0.6f, Vec4(kAlertLow)}, {kAlertTime, Vec4(a)}}});
  engine::AnimState& smash = OneOff(anim, "ShieldCollision", kSmashTime, "ShieldIdle");
  smash.tracks.push_back({.kind = Kind::Scale,
                          .keys = {{0, Vec4(1)}, {kSmashTime * 0.35f, Vec4(kSmashSwell)}, {kSmashTime, Vec4(1)}}});
  smash.tracks.push_back({.kind = Kind::Alpha, .keys = {{0, Vec4(std::min(1.0f, a * 2))}, {kSmashTime, Vec4(a)}}});
  anim.defaultState = "ShieldIdle";
  animator = &anim;
  bubble.SetActive(false);
  return bubble;
}

GameObject& MakeField(engine::World& world, GameObject& radius, const GameObject& plane) {
  GameObject& field = world.CreateObject("MagnetRadius", &radius);
  auto& ring = field.AddComponent<engine::Renderer>();
  ring.mesh = HaloRing(kFieldRadius / plane.LocalScale().x);
  ring.sharedMaterial = SeeThrough("MagnetField", kFieldColour);
  ring.sharedMaterial->unlit = true;
  ring.transparentQueue = true;
  ring.GetMaterial();
  // The ring ripples outwards and fades, over and over: the pull reaching out.
  auto& anim = field.AddComponent<engine::Animator>();
  engine::AnimState& pull = anim.AddState("MagnetPull", kFieldPeriod, true);
  pull.tracks.push_back({.kind = Kind::Scale, .keys = {{0, Vec4(0.6f)}, {kFieldPeriod, Vec4(1.4f)}}});
  pull.tracks.push_back({.kind = Kind::Alpha, .keys = {{0, Vec4(kFieldColour.w)}, {kFieldPeriod, Vec4(0)}}});
  anim.defaultState = "MagnetPull";
  field.SetActive(false);
  return field;
}

template <class ShieldKind, class Movement>
void Wire(engine::World& world, GameObject& plane, Movement& movement, ShieldKind*& shieldOut,
          ShieldCollision*& collisionOut, class Magnet*& magnetOut) {
  engine::Animator* bubbleAnim = nullptr;
  GameObject& bubble = MakeBubble(world, plane, bubbleAnim);
  auto& shield = plane.AddComponent<ShieldKind>();
  shield.Collider = plane.template GetComponent<std::remove_pointer_t<decltype(shield.Collider)>>();
  shield.ShieldAnimator = bubbleAnim;
  shield.ShieldSource = movement.SFXSource;
  shield.ShieldAlert = MakeSound("ShieldAlert");
  shield.ShieldRadius = &bubble;
  shieldOut = &shield;

  auto& smash = bubble.AddComponent<ShieldCollision>();
  smash.ShieldSource = movement.SFXSource;
  smash.ShieldHit = MakeSound("ObstacleBreak");
  smash.ShieldAnimator = bubbleAnim;
  collisionOut = &smash;

  if (GameObject* halo = movement.InvincibiltyHalo) {
    auto& clear = halo->AddComponent<InvincibiltyExplosions>();
    clear.SFXSource = movement.SFXSource;
    clear.Explosion = MakeSound("MineExplosion");
  }

  if (GameObject* radius = movement.CollectionRadius) {
    auto& magnet = radius->AddComponent<class Magnet>();
    magnet.MagnetRadius = &MakeField(world, *radius, plane);
    magnet.MagnetSource = movement.MagnetSource;
    magnetOut = &magnet;
  }
}

}  // namespace

ShieldScene BuildShieldScene(engine::World& world, const PlayerScene& flight) {
  ShieldScene out;
  if (flight.player && flight.planeMovement)
    Wire(world, *flight.player, *flight.planeMovement, out.paperShield, out.paperShieldCollision,
         out.paperMagnet);
  if (flight.wright && flight.wrightMovement)
    Wire(world, *flight.wright, *flight.wrightMovement, out.wrightShield, out.wrightShieldCollision,
         out.wrightMagnet);
  return out;
}

}  // namespace game
