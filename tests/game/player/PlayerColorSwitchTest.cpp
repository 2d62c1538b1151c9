/*
 * Checks what happens when a plane overlaps trigger volumes with various tags. The fixture builds
 * one plane with a renderer, a sphere collider and the component under test, and PassThrough makes
 * a tagged volume appear on it and vanish again. Tests then compare the renderer's material with
 * the one assigned for that pad and look at the colours noted in ColorCollision. Those notes build
 * up over a test, so their count depends on the pads passed before.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerColorSwitch.h"

namespace game {
namespace {

// Each call makes a new object, and materials are compared by identity, so two with the same name
// would still differ.
engine::MaterialRef Mat(const char* name) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  return m;
}

// A plane with a body flies into trigger volumes placed on its path.
class PlayerColorSwitchTest : public ::testing::Test {
 protected:
  engine::World world;
  GameManager* gm = nullptr;
  PlayerColorSwitch* pads = nullptr;
  engine::Renderer* look = nullptr;
  engine::GameObject* plane = nullptr;
  engine::MaterialRef start = Mat("PlaneColour");

  void SetUp() override {
    world.BeginBuild();
    gm = &world.CreateObject("GameManager").AddComponent<GameManager>();
    gm->Colors = {Mat("Red"), Mat("Blue")};
    gm->ColorIndex = 0;
    plane = &world.CreateObject("Player");
    plane->SetTag("Player");
    look = &plane->AddComponent<engine::Renderer>();
    look->sharedMaterial = start;
    plane->AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& body = plane->AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    // A kinematic body without gravity stays put, so the volumes come to the plane instead of the
    // plane flying to them.
    body.isKinematic = true;
    pads = &plane->AddComponent<PlayerColorSwitch>();
    pads->PlayerRenderer = look;
    pads->PlayerRed = Mat("PlayerRed");
    pads->PlayerGreen = Mat("PlayerGreen");
    pads->PlayerYellow = Mat("PlayerYellow");
    pads->PlayerOrange = Mat("PlayerOrange");
    pads->PlayerBlue = Mat("PlayerBlue");
    pads->PlayerCyan = Mat("PlayerCyan");
    pads->PlayerPink = Mat("PlayerPink");
    world.EndBuild();
    world.Tick(1.0f / 60);
  }

  // A trigger with the tag appears on the plane, then goes away again.
  void PassThrough(const char* tag) {
    engine::GameObject& pad = world.CreateObject(std::string(tag) + "Volume");
    pad.SetTag(tag);
    // Neither object is moved from its default position, so this box and the plane's sphere
    // overlap as soon as it exists.
    auto& c = pad.AddComponent<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = engine::Vec3(2);
    for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60);
    world.Destroy(pad);
    // Frames after the removal let the contact end, so the next volume counts as a fresh entry.
    for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60);
  }
};

TEST_F(PlayerColorSwitchTest, EachPadShowsItsMaterialAndNotesItsColour) {
  // Pairs each tag with a pointer to a member, so the expected material is looked up on the live
  // component. The rows must follow the order of kPads, which is indexed alongside.
  const std::pair<const char*, engine::MaterialRef PlayerColorSwitch::*> table[] = {
      {"RedPad", &PlayerColorSwitch::PlayerRed},       {"GreenPad", &PlayerColorSwitch::PlayerGreen},
      {"YellowPad", &PlayerColorSwitch::PlayerYellow}, {"OrangePad", &PlayerColorSwitch::PlayerOrange},
      {"BluePad", &PlayerColorSwitch::PlayerBlue},     {"CyanPad", &PlayerColorSwitch::PlayerCyan},
      {"PinkPad", &PlayerColorSwitch::PlayerPink}};
  size_t i = 0;
  for (const auto& [tag, material] : table) {
    SCOPED_TRACE(tag);
    PassThrough(tag);
    EXPECT_EQ(look->sharedMaterial, pads->*material);
    const std::string colour = std::string(PlayerColorSwitch::kPads[i++].colour);
    ASSERT_TRUE(pads->ColorCollision.count(colour));
    EXPECT_TRUE(pads->ColorCollision.at(colour));
    // The increment above has already run, so i is the number of pads passed: 1 after the red pad,
    // 2 after the green, with earlier colours still noted.
    EXPECT_EQ(pads->ColorCollision.size(), i);
  }
}

TEST_F(PlayerColorSwitchTest, APadChangesTheLookButNotTheColourThatBreaks) {
  PassThrough("BluePad");
  EXPECT_EQ(look->sharedMaterial, pads->PlayerBlue);
  EXPECT_EQ(gm->ColorIndex, 0);  // still red where it counts
}

TEST_F(PlayerColorSwitchTest, ARedPadTwiceLeavesOneEntry) {
  PassThrough("RedPad");
  PassThrough("RedPad");
  // Entries are keyed by colour, so the second pass lands on the existing "Red" key.
  ASSERT_EQ(pads->ColorCollision.size(), 1u);
  EXPECT_EQ(pads->ColorCollision.begin()->first, "Red");
  EXPECT_TRUE(pads->ColorCollision.begin()->second);
}

TEST_F(PlayerColorSwitchTest, AnyOtherTagLeavesLookAndListAlone) {
  // The lower-case "redpad" shows that tags must match exactly, case included.
  for (const char* tag : {"Obstacle", "Crystal", "redpad", "Untagged"}) {
    SCOPED_TRACE(tag);
    PassThrough(tag);
    EXPECT_EQ(look->sharedMaterial, start);
    EXPECT_TRUE(pads->ColorCollision.empty());
  }
}

}  // namespace
}  // namespace game
