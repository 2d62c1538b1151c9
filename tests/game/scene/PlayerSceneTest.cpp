/*
 * Builds the player's part of the scene on the flight fixture and checks it in two ways: how the
 * objects are wired together, and how they behave when buttons and touches are fed in. Input is
 * queued on the world and takes effect in a later tick, so the tests alternate between queueing,
 * ticking and checking. Taps on the play, retry and home buttons drive both the run state in the
 * game manager and the planes, and the timed tests then wait for the delayed steps of a respawn or
 * a return to the menu. Two tests run once for each of the two planes, picked by the stored
 * choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "../player/FlightFixture.h"
#include "engine/Console.h"
#include "engine/Physics.h"
#include "game/player/Flight.h"
#include "game/player/PlaneRespawnDestroyer.h"
#include "game/player/PlaneSwitch.h"
#include "game/player/RagdollDestroyer.h"
#include "game/scene/PlayerScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class PlayerSceneTest : public FlightFixture {
 protected:
  // A tap costs one frame, since it is the tick that delivers it. Tests that measure time from the
  // tap therefore read the clock before calling this.
  void TapButton(engine::Button* b) {
    world.GetInput().QueueTap(b->Object().Id());
    Tick();
  }
  // What the end of a run leaves: the plane gone, the in-run interface hidden,
  // the game-over panel up.
  void DieAndShowGameOver() {
    KillPaperPlane();
    gm->CylinderStopLerp();
    refs.inGameCanvas->SetActive(false);
    scene.gameOverPanel->SetActive(true);
  }
};

TEST_F(PlayerSceneTest, TheRigCarriesBothPlanesAndTheCameraAroundTheTowersCentre) {
  BuildFlight();
  GameObject* rig = world.Find("OrbitRig");
  ASSERT_EQ(rig, scene.orbitRig);
  EXPECT_EQ(rig->GetComponent<Orbit>(), orbit);
  EXPECT_EQ(orbit->Cylinder, world.Find("Cylinder"));
  EXPECT_EQ(orbit->Cylinder->Position(), Vec3(0));
  // With the tower's centre at the origin, this start lies 8 units out from the axis on the -z
  // side, at height 22.
  EXPECT_EQ(orbit->StartingPosition, Vec3(0, 22, -8));

  EXPECT_EQ(world.Find("Player"), scene.player);
  EXPECT_EQ(scene.player->Tag(), "Player");
  EXPECT_EQ(scene.wright->Name(), "Wright");
  EXPECT_EQ(scene.wright->Tag(), "WrightFlyer");
  EXPECT_FALSE(scene.wright->ActiveSelf());
  EXPECT_EQ(gm->Player, scene.player);
  EXPECT_EQ(gm->Wright, scene.wright);
  for (GameObject* plane : {scene.player, scene.wright}) {
    EXPECT_EQ(plane->Parent(), rig) << plane->Name();
    // A zero local position puts the plane exactly on the rig, so moving or turning the rig
    // carries the plane along the circle.
    EXPECT_EQ(plane->LocalPosition(), Vec3(0)) << plane->Name();
  }
  // At the start the rig sets off towards +x; the nose points along it.
  EXPECT_GT(glm::dot(scene.wright->Forward(), Vec3(1, 0, 0)), 0.999f);

  engine::Camera* camera = world.mainCamera;
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->Object().Name(), "MainCamera");
  EXPECT_EQ(camera->Object().Parent(), rig);
  // Outside the ring and above it, looking down at the plane.
  EXPECT_EQ(camera->Object().LocalPosition(), Vec3(0, 10, -18));
  const Vec3 toPlane = glm::normalize(scene.player->Position() - camera->Object().Position());
  EXPECT_GT(glm::dot(camera->Object().Forward(), toPlane), 0.999f);
  // The camera sits 10 above the plane and 18 behind it, about 20.6 away, so a view straight at
  // the plane has a y of about -10 / 20.6 = -0.49.
  EXPECT_LT(camera->Object().Forward().y, -0.4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 55);
  // Only one main camera: the run core's, moved onto the rig.
  std::vector<GameObject*> cameras;
  world.FindAllWithTag("MainCamera", cameras);
  EXPECT_EQ(cameras.size(), 1u);
}

TEST_F(PlayerSceneTest, AnExistingTowerCentreIsUsedNotDoubled) {
  store.SetInt(SaveKeys::kLastPlaneSelected, 0);
  BuildAndStart([this](SceneRefs& r) {
    // The tower centre is made before BuildPlayerScene runs, which must then find it by name and
    // take it over.
    GameObject& centre = world.CreateObject("Cylinder");
    std::string error;
    const auto config = LoadConfig(DefaultConfigPath(), error);
    scene = BuildPlayerScene(world, *config, r);
    EXPECT_EQ(scene.cylinder, &centre);
  });
  int count = 0;
  // The comparison adds 1 for a match and 0 otherwise. Counting over the whole object list catches
  // a second centre that a lookup by name would hide.
  for (const auto& o : world.Objects()) count += o->Name() == "Cylinder";
  EXPECT_EQ(count, 1);
}

TEST_F(PlayerSceneTest, ThePaperPlaneHasFiveShapesAndItsColliderFollowsTheShape) {
  BuildFlight();
  PlaneSwitch* ps = scene.planeSwitch;
  ASSERT_NE(ps, nullptr);
  ASSERT_EQ(ps->PlaneMeshes.size(), 5u);
  std::set<uint32_t> ids;
  std::set<size_t> sizes;
  for (const auto& m : ps->PlaneMeshes) {
    ids.insert(m->id);
    // Packs the vertex count and the half width in hundredths into one number: 20 vertices
    // reaching x = 0.57 give 20057. Different keys prove different shapes, while two shapes that
    // agree in both measures would share a key and fail the count below.
    sizes.insert(m->positions.size() * 1000 + size_t(std::lround(m->bounds.max.x * 100)));
  }
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(sizes.size(), 5u);  // five different shapes, not five copies
  auto* collider = scene.player->GetComponent<engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(ps->PlaneCollider, collider);
  EXPECT_EQ(ps->PlaneMesh, &PaperRenderer());
  EXPECT_EQ(collider->mesh, PaperRenderer().mesh);
  // The switch and the movement must hold the same collider, or one of them would go on using a
  // collider that the flying plane does not have.
  EXPECT_EQ(pm->PlaneCollider, collider);
}

TEST_F(PlayerSceneTest, AStoredChoiceOfThreeFliesShapeThreeWithItsCollider) {
  BuildFlight(3);
  // Choices index the mesh list from zero, so a stored 3 means the fourth mesh.
  EXPECT_EQ(PaperRenderer().mesh, scene.planeSwitch->PlaneMeshes[3]);
  EXPECT_EQ(scene.player->GetComponent<engine::MeshCollider>()->mesh,
            scene.planeSwitch->PlaneMeshes[3]);
}

TEST_F(PlayerSceneTest, EachPlaneCarriesItsSensorTrailHaloSoundsAndTemplates) {
  BuildFlight();
  // The two movement components are of different types, so their fields are copied into rows of
  // one common type and a single loop checks both planes. The rows hold plain pointers into the
  // built scene, which is why they are filled after BuildFlight.
  struct Plane {
    GameObject* object;
    GameObject* radius;
    GameObject* trail;
    GameObject* halo;
    engine::Animator* haloAnim;
    engine::TrailRenderer* trailRenderer;
    const engine::ObjectTemplate* burst;
  };
  const Plane planes[] = {
      {scene.player, pm->CollectionRadius, pm->Trail, pm->InvincibiltyHalo, pm->InvinzHalo,
       pm->RendererTrail, &pm->RespawnParticleSystem},
      {scene.wright, wm->CollectionRadius, wm->Trail, wm->InvincibiltyHalo, wm->InvinzHalo,
       wm->RendererTrail, &wm->RespawnParticleSystem},
  };
  for (const Plane& p : planes) {
    const std::string name = p.object->Name();
    ASSERT_NE(p.radius, nullptr) << name;
    EXPECT_EQ(p.radius->Parent(), p.object) << name;
    EXPECT_EQ(p.radius->Tag(), "PlaneRadius") << name;
    auto* sensor = p.radius->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sensor, nullptr) << name;
    // A trigger reports overlaps without pushing back, so the sensor can reach past the plane
    // without knocking it off course.
    EXPECT_TRUE(sensor->isTrigger) << name;
    EXPECT_FALSE(p.radius->ActiveSelf()) << name;  // the menu collects nothing
    EXPECT_EQ(p.trail->Parent(), p.object) << name;
    EXPECT_EQ(p.trailRenderer, p.trail->GetComponent<engine::TrailRenderer>()) << name;
    EXPECT_EQ(p.halo->Name(), "InvincibiltyHalo") << name;
    EXPECT_EQ(p.halo->Parent(), p.object) << name;
    auto* ring = p.halo->GetComponent<engine::Renderer>();
    ASSERT_NE(ring, nullptr) << name;
    EXPECT_TRUE(ring->sharedMaterial->transparent) << name;
    EXPECT_EQ(p.haloAnim, p.halo->GetComponent<engine::Animator>()) << name;
    EXPECT_TRUE(p.haloAnim->GetBool("Flash")) << name;  // hovering in the menu
    // The burst points at the template field inside the component; the conversion to bool tells
    // whether a template was assigned to it.
    EXPECT_TRUE(bool(*p.burst)) << name;
  }
  EXPECT_TRUE(pm->SFXSource && pm->MagnetSource && pm->Respawn);
  EXPECT_TRUE(wm->SFXSource && wm->MagnetSource && wm->Respawn);
  EXPECT_EQ(pm->Player, scene.player);
  // The biplane is drawn in several pieces switched together.
  EXPECT_GE(wm->WrightRenderers.size(), 5u);
  EXPECT_NE(scene.wright->GetComponent<engine::BoxCollider>(), nullptr);

  // A template's contents are checked on an instance, whose name gets the "(Clone)" suffix.
  GameObject& model = world.Instantiate(pm->PlayerRespawn, Vec3(0), engine::Identity());
  EXPECT_EQ(model.Name(), "PlayerRespawn(Clone)");
  EXPECT_NE(model.GetComponent<PlaneRespawnDestroyer>(), nullptr);
  GameObject& wreck = world.Instantiate(scene.paperWreck, Vec3(0), engine::Identity());
  EXPECT_EQ(wreck.Name(), "QorRagdoll(Clone)");
  EXPECT_NE(wreck.GetComponent<RagdollDestroyer>(), nullptr);
  EXPECT_NE(wreck.GetComponent<engine::Renderer>(), nullptr);
}

// The copies of a plane (the respawn model, both wrecks and their parts) wear
// the flying plane's rim light, so they read against the tower as it does.
TEST_F(PlayerSceneTest, RespawnModelsAndWrecksWearThePlanesRimLight) {
  BuildFlight();
  const float rim = PaperRenderer().rimLight;
  // If the plane itself had no rim light, copies without one would match it and the test would
  // prove nothing.
  ASSERT_GT(rim, 0);
  struct Case {
    const char* name;
    const engine::ObjectTemplate* copy;
  };
  for (const Case& c : {Case{"paper respawn", &pm->PlayerRespawn},
                        Case{"paper wreck", &scene.paperWreck},
                        Case{"wright wreck", &scene.wrightWreck}}) {
    SCOPED_TRACE(c.name);
    GameObject& o = world.Instantiate(*c.copy, Vec3(0), engine::Identity());
    std::vector<const engine::Renderer*> looks;
    // Visits the object and then its children at every depth, because a wreck is made of several
    // parts. A std::function is used since a lambda held in an auto variable could not call itself
    // by name.
    const std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
      if (const auto* r = g.GetComponent<engine::Renderer>()) looks.push_back(r);
      for (const GameObject* child : g.Children()) walk(*child);
    };
    walk(o);
    // An empty list would let the loop below pass without checking a single renderer.
    ASSERT_FALSE(looks.empty());
    for (const engine::Renderer* r : looks) {
      EXPECT_FLOAT_EQ(r->rimLight, rim) << r->Object().Name();
    }
  }
}

TEST_F(PlayerSceneTest, ThePlaneWearsThePaletteColourOfTheRunState) {
  BuildFlight();
  const engine::Material* m = PaperRenderer().EffectiveMaterial();
  ASSERT_NE(m, nullptr);
  // The expected colour is looked up through the run state's current index, so the test holds
  // whichever palette entry is selected.
  EXPECT_TRUE(engine::ColorsEqual(m->GetColor("_BaseColor"),
                                  gm->Colors[size_t(gm->ColorIndex)]->GetColor("_BaseColor")));
}

TEST_F(PlayerSceneTest, TheFlightValuesComeFromTheConfiguration) {
  BuildFlight();
  // Expected values are read from the loaded configuration and not written out as numbers, so
  // retuning the flight does not break this test.
  EXPECT_FLOAT_EQ(pm->playerSpeed, scene.flight.paperPlane.playerSpeed);
  EXPECT_FLOAT_EQ(wm->playerSpeed, scene.flight.wright.playerSpeed);
  EXPECT_FLOAT_EQ(PaperBody().mass, scene.flight.paperPlane.mass);
  EXPECT_FLOAT_EQ(PaperBody().drag, scene.flight.paperPlane.drag);
  EXPECT_FLOAT_EQ(WrightBody().drag, scene.flight.wright.drag);
  EXPECT_FLOAT_EQ(world.GetPhysics().gravity.y, scene.flight.gravity);
  // The rig carries the plane around the tower, so physics may move it only up and down; drift in
  // x or z would pull it off the circle.
  EXPECT_TRUE(PaperBody().constraints.freezeX && PaperBody().constraints.freezeZ);
  EXPECT_FALSE(engine::Log::HasErrors());
}

TEST_F(PlayerSceneTest, TheStartControlStartsTheRunAndThePlane) {
  BuildFlight();
  ASSERT_TRUE(refs.playButton);
  TapButton(refs.playButton);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_FALSE(gm->Demo);
  EXPECT_FALSE(PaperBody().isKinematic);
  EXPECT_TRUE(PaperBody().useGravity);
  EXPECT_TRUE(pm->CollectionRadius->ActiveSelf());
  // The start must also set off the opening invincibility, seen here as a routine that is still
  // running in the world.
  EXPECT_TRUE(world.RoutineRunning(pm->StartInvincibilty));
}

TEST_F(PlayerSceneTest, TheTouchControlFliesTheLivePlaneOnlyDuringPlay) {
  BuildFlight();
  world.GetInput().QueueTouchPress();
  Tick();
  EXPECT_FALSE(pm->Fly);  // the in-game panel is not up in the menu
  // The touch is let go before play starts, so that the next press is a new one and not the old
  // touch still held.
  world.GetInput().QueueTouchRelease();
  Tick();

  TapButton(refs.playButton);
  // The touch control sits under the game panel, which is why touches reach the plane only while
  // that panel is up.
  ASSERT_EQ(scene.touchControl->Object().Parent(), refs.gamePanel);
  world.GetInput().QueueTouchPress();
  Tick();
  EXPECT_TRUE(pm->Fly);
  EXPECT_FALSE(wm->Fly);  // the second plane is switched off and ignores it
  world.GetInput().QueueTouchRelease();
  Tick();
  EXPECT_FALSE(pm->Fly);
}

TEST_F(PlayerSceneTest, RetryPairsTheRunFlowsRespawnWithThePlanesAndSnapsTheRigBack) {
  BuildFlight();
  TapButton(refs.playButton);
  // Two seconds of falling take the plane from 22 to below 15, so a respawn that kept the old
  // height would be noticed later.
  Tick(120);  // falling without a touch
  ASSERT_LT(PaperY(), 15);
  KillPaperPlane();
  gm->CylinderStopLerp();
  scene.gameOverPanel->SetActive(true);
  // Taken before the tap, because the waits below count from this moment and the tap uses up a
  // frame of its own.
  const double t0 = Now();
  TapButton(scene.retryButton);
  EXPECT_FALSE(scene.gameOverPanel->ActiveSelf());
  // One tap must start both halves of the respawn: the run flow's routine in the game manager and
  // the plane's own in its movement component.
  EXPECT_TRUE(gm->RespawnsHandle());
  EXPECT_TRUE(pm->Respawnso);
  EXPECT_TRUE(scene.player->ActiveSelf());
  // Half a second later: back at the start of the circle (less this frame's
  // turn) and at the start height, wherever the plane was lost.
  RunUntil(t0, 0.5 + kFrame);  // the tap lands in the frame after t0
  EXPECT_LT(glm::distance(scene.orbitRig->Position(), Vec3(0, 22, -8)), 0.2f);
  EXPECT_NEAR(PaperY(), 22, 1e-3);
  // By 3.1 seconds the respawn must be over, with the plane drawn, handed back to physics and the
  // run going again.
  RunUntil(t0, 3.1);
  EXPECT_TRUE(gm->StartGame);
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_FALSE(PaperBody().isKinematic);
}

TEST_F(PlayerSceneTest, HomePairsTheRunFlowsReturnWithThePlanesAndLeavesTheGamePanel) {
  BuildFlight();
  TapButton(refs.playButton);
  Tick(60);
  // A score other than zero is needed for the reset to show.
  gm->Score = 4;
  KillPaperPlane();
  gm->CylinderStopLerp();
  scene.gameOverPanel->SetActive(true);
  const double t0 = Now();
  TapButton(scene.homeButton);
  EXPECT_FALSE(scene.gameOverPanel->ActiveSelf());
  EXPECT_FALSE(refs.gamePanel->ActiveSelf());
  EXPECT_EQ(gm->Score, 0);
  EXPECT_FALSE(gm->StartGame);
  EXPECT_TRUE(scene.player->ActiveSelf());
  // Kinematic again at once, so gravity does not pull the plane down while the menu is coming
  // back.
  EXPECT_TRUE(PaperBody().isKinematic);
  // The demo state and the menu come back with a delay, unlike the score and panels checked right
  // after the tap; 1.1 seconds covers it.
  RunUntil(t0, 1.1);
  EXPECT_TRUE(gm->Demo);
  EXPECT_TRUE(refs.menuPanel->ActiveSelf());
  EXPECT_TRUE(PaperRenderer().Enabled());
  EXPECT_TRUE(pm->InvincibiltyHalo->ActiveSelf());
  EXPECT_EQ(scene.player->LocalPosition(), Vec3(0));
}

// How far the nose points above the horizon, in degrees.
float NoseUp(const GameObject& plane) {
  // The forward vector has length 1, so the arcsine of its y is the pitch: 0.342 gives 20 degrees.
  // The clamp is needed because rounding can push y just past 1, where asin returns NaN.
  return glm::degrees(std::asin(engine::Clamp(plane.Forward().y, -1.0f, 1.0f)));
}

// The stored plane choice: the paper plane or the second plane.
class PlayerScenePitch : public PlayerSceneTest, public ::testing::WithParamInterface<int> {};

// "vSpeed" must move something: the drawn plane pitches with its vertical speed.
TEST_P(PlayerScenePitch, EachPlanePitchesWithItsVerticalSpeed) {
  const int choice = GetParam();
  BuildFlight(choice);
  Tick();
  GameObject* plane = choice == 5 ? scene.wright : scene.player;
  ASSERT_TRUE(plane->IsLive());
  engine::Renderer* look = flight::PlaneLook(*plane);
  ASSERT_NE(look, nullptr);
  // Pitch is measured on the object that holds the renderer, since the body itself stays level.
  const GameObject& model = look->Object();
  TapButton(refs.playButton);
  EXPECT_NEAR(NoseUp(model), 0, 1) << "level from rest";
  world.GetInput().QueueTouchPress();
  Tick(60);
  EXPECT_GT(NoseUp(model), 15) << "nose up while climbing";
  // The pitch is limited to 20 degrees either way; the extra 0.01 leaves room for rounding.
  EXPECT_LE(NoseUp(model), 20.01f);
  world.GetInput().QueueTouchRelease();
  Tick(90);
  EXPECT_LT(NoseUp(model), -15) << "nose down while sinking";
  EXPECT_GE(NoseUp(model), -20.01f);
  // Only the pitch: the nose keeps to the direction of travel on the rig.
  const Vec3 travel = scene.orbitRig->Rotation() * engine::EulerDeg(0, 90, 0) * engine::kForward;
  // Dropping y and normalizing again removes the pitch, leaving the heading alone to compare.
  const Vec3 flat = glm::normalize(Vec3(model.Forward().x, 0, model.Forward().z));
  EXPECT_GT(glm::dot(flat, travel), 0.999f);
}

// How far the drawn plane rolls, in degrees: positive when the wing nearer
// the tower is the lower one.
float BankTowardsTower(const GameObject& body, const GameObject& model) {
  // The tower stands at the origin, so the negated position with its height removed points at the
  // axis: a body at (0, 22, -8) gives (0, 0, 1).
  Vec3 inward = -body.Position();
  inward.y = 0;
  inward = glm::normalize(inward);
  // Picks whichever wing direction points inward, so the result does not depend on which side the
  // tower is. An inner wing with y = -0.5 is a bank of 30 degrees.
  const Vec3 inner = glm::dot(model.Right(), inward) >= 0 ? model.Right() : -model.Right();
  return -glm::degrees(std::asin(engine::Clamp(inner.y, -1.0f, 1.0f)));
}

// The drawn plane banks into the orbit's turn and pitches with its climb; the
// body keeps its yaw alone, so its colliders stay the height of the level plane.
TEST_P(PlayerScenePitch, TheDrawnPlaneBanksIntoTheTurnWhileTheCollidersStayLevel) {
  const int choice = GetParam();
  BuildFlight(choice);
  Tick();
  GameObject* plane = choice == 5 ? scene.wright : scene.player;
  engine::Renderer* look = flight::PlaneLook(*plane);
  ASSERT_NE(look, nullptr);
  EXPECT_NE(&look->Object(), plane) << "the renderer is on a drawing-only object";
  const engine::Collider* collider = plane->GetComponent<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  // The level height: a turn about the vertical leaves the box's height alone.
  float level = 0;
  // The paper plane carries a mesh collider and the second plane a box, so the untilted height
  // comes from the mesh's bounds or the box's size, scaled to world units in both cases.
  if (const auto* mesh = plane->GetComponent<engine::MeshCollider>()) {
    ASSERT_NE(mesh->mesh, nullptr);
    level = (mesh->mesh->bounds.max.y - mesh->mesh->bounds.min.y) * plane->LossyScale().y;
  } else {
    const auto* box = plane->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    level = box->size.y * plane->LossyScale().y;
  }
  ASSERT_GT(level, 0);

  TapButton(refs.playButton);
  world.GetInput().QueueTouchPress();
  Tick(60);
  const float climbing = BankTowardsTower(*plane, look->Object());
  EXPECT_GT(climbing, 8) << "leans into the turn";
  EXPECT_LT(climbing, 36);
  EXPECT_GT(NoseUp(look->Object()), 15);
  EXPECT_NEAR(NoseUp(*plane), 0, 0.01f) << "the body does not pitch";
  const engine::Quat bodyTurn = scene.orbitRig->Rotation() * engine::EulerDeg(0, 90, 0);
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(plane->Rotation(), bodyTurn)), 1, 1e-5f);
  const engine::Bounds& box = collider->WorldBounds();
  // World bounds are aligned to the axes, so a tilted collider would change their height; a match
  // with the level height shows that it neither banked nor pitched.
  EXPECT_NEAR(box.max.y - box.min.y, level, 1e-3f);

  // A boost's orbit turns faster: the bank deepens, the colliders still do not tip.
  gm->PlaneOrbitSpeed = 200;
  Tick(60);
  const float rushing = BankTowardsTower(*plane, look->Object());
  EXPECT_GT(rushing, climbing + 8);
  EXPECT_NEAR(collider->WorldBounds().max.y - collider->WorldBounds().min.y, level, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Choices, PlayerScenePitch, ::testing::Values(0, 5));

TEST_F(PlayerSceneTest, TheHaloBlinksWhileFlashIsRaisedAndBreathesWhenLowered) {
  BuildFlight();
  ASSERT_TRUE(pm->InvincibiltyHalo->IsLive());  // the hovering plane wears it, flashing
  const engine::Renderer* ring = pm->InvincibiltyHalo->GetComponent<engine::Renderer>();
  const auto alphaOver = [&](int frames) {
    // Alpha lies between 0 and 1, so starting from the opposite ends lets the first sample replace
    // both values.
    float lo = 1, hi = 0;
    for (int i = 0; i < frames; ++i) {
      Tick();
      const float a = ring->EffectiveMaterial()->baseColor.w;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
    return std::pair(lo, hi);
  };
  // 36 frames are 0.6 seconds, in which the flash must reach both its faint and its bright end.
  const auto [flashLo, flashHi] = alphaOver(36);
  EXPECT_LT(flashLo, 0.2f);
  EXPECT_GT(flashHi, 0.5f);
  EXPECT_EQ(pm->InvinzHalo->CurrentState(), "HaloFlash");

  pm->InvinzHalo->SetBool("Flash", false);
  const auto [steadyLo, steadyHi] = alphaOver(36);
  EXPECT_EQ(pm->InvinzHalo->CurrentState(), "HaloPulse");
  // Equal extremes mean that alpha did not move at all over the 36 frames.
  EXPECT_FLOAT_EQ(steadyLo, steadyHi) << "no blinking with Flash lowered";
  EXPECT_GT(steadyLo, 0.5f);
  // The volume that clears obstacles does not blink with the look.
  EXPECT_NE(pm->InvincibiltyHalo->GetComponent<engine::SphereCollider>(), nullptr);
}

TEST_F(PlayerSceneTest, TheGameOverPanelWaitsHiddenOnItsLayerOverTheInRunInterface) {
  BuildFlight();
  ASSERT_NE(scene.gameOverPanel, nullptr);
  EXPECT_EQ(scene.gameOverPanel->Name(), "GameOverPanel");
  EXPECT_FALSE(scene.gameOverPanel->ActiveSelf());
  EXPECT_EQ(scene.retryButton->Object().Name(), "RetryButton");
  EXPECT_EQ(scene.homeButton->Object().Name(), "HomeButton");
  ASSERT_NE(scene.gameCanvas, nullptr);
  EXPECT_EQ(scene.gameCanvas->Name(), "GameCanvas");
  EXPECT_EQ(scene.gameOverPanel->Parent(), scene.gameCanvas);
  EXPECT_EQ(scene.gameCanvas->Parent(), &refs.canvas->Object());
  // Drawn after the in-run interface, so it lies over it.
  const auto& layers = refs.canvas->Object().Children();
  // Children are drawn in list order, so a later index lies on top. The parent check above ensures
  // the game canvas is in this list.
  EXPECT_GT(std::find(layers.begin(), layers.end(), scene.gameCanvas) - layers.begin(),
            std::find(layers.begin(), layers.end(), refs.inGameCanvas) - layers.begin());
}

TEST_F(PlayerSceneTest, TheGameOverPanelShowsTheRunsScoreEachTimeItComesUp) {
  BuildFlight();
  // Zero comes after 7 to show that an old score is replaced even by an empty one. No tick runs in
  // between, so the text must be set by switching the panel on, and it is switched off again to
  // make the next round a new showing.
  for (int score : {7, 0, 123}) {
    gm->Score = score;
    scene.gameOverPanel->SetActive(true);
    EXPECT_EQ(scene.gameOverScore->GetText(), std::to_string(score));
    scene.gameOverPanel->SetActive(false);
  }
}

TEST_F(PlayerSceneTest, RetryBringsBackTheInRunInterfaceADeathHid) {
  BuildFlight();
  TapButton(refs.playButton);
  DieAndShowGameOver();
  TapButton(scene.retryButton);
  EXPECT_TRUE(refs.inGameCanvas->ActiveSelf());
  // The respawn shows the game panel inside it half a second in.
  EXPECT_FALSE(refs.gamePanel->ActiveSelf());
  // The count starts after the tap's own frame, and the added frame keeps the check from landing
  // just short of the half second.
  RunUntil(Now(), 0.5 + kFrame);
  EXPECT_TRUE(refs.gamePanel->IsLive());
}

TEST_F(PlayerSceneTest, HomeBringsBackTheInRunInterfaceWithItsPanelWaitingForPlay) {
  BuildFlight();
  TapButton(refs.playButton);
  DieAndShowGameOver();
  TapButton(scene.homeButton);
  EXPECT_TRUE(refs.inGameCanvas->ActiveSelf());
  EXPECT_FALSE(refs.gamePanel->ActiveSelf());
  // The return to the menu has to finish first; the play button is then tapped as for a new run,
  // which must show the waiting panel.
  RunUntil(Now(), 1.1);
  TapButton(refs.playButton);
  EXPECT_TRUE(refs.gamePanel->IsLive());
}

TEST_F(PlayerSceneTest, DumpShowsEachFlightComponentsBodyAndPosition) {
  BuildFlight();
  TapButton(refs.playButton);
  Tick(20);
  engine::Console console(world, 60);
  for (const char* target : {"PlaneMovement", "Orbit"}) {
    std::ostringstream out;
    ASSERT_EQ(console.Execute(std::string("dump ") + target, out), "") << target;
    const engine::Json line = engine::Json::parse(out.str());
    const engine::Json& f = line["fields"];
    // Orbit sits on the rig and not on the plane, yet both dumps must report the plane's position
    // and the state of its body. The expected values pass through the same JSON conversion, so the
    // comparison is exact.
    EXPECT_EQ(f["position"], engine::ToJson(scene.player->Position())) << target;
    EXPECT_EQ(f["velocity"], engine::ToJson(PaperBody().velocity)) << target;
    EXPECT_EQ(f["useGravity"], true) << target;
    EXPECT_EQ(f["isKinematic"], false) << target;
  }
}

}  // namespace
}  // namespace game
