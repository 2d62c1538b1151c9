/*
 * Runs the hits' console command through a real engine::Console and checks the text it prints and
 * the error it returns. SetUp builds the console on the fixture's world and registers the commands
 * once, so a test only has to build the game before it calls Run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PowerUpFixture.h"
#include "engine/Console.h"
#include "game/hits/CrystalCollection.h"
#include "game/hits/HitsCommands.h"

namespace game {
namespace {

class HitsCommandsTest : public PowerUpFixture {
 protected:
  std::unique_ptr<engine::Console> console;

  void SetUp() override {
    PowerUpFixture::SetUp();
    console = std::make_unique<engine::Console>(world, 60);
    ASSERT_TRUE(RegisterHitsCommands(*console));
  }
  // Hands back what the command printed. The error text that Execute returns is dropped unless the
  // caller passes `error`.
  std::string Run(const std::string& line, std::string* error = nullptr) {
    std::ostringstream out;
    const std::string e = console->Execute(line, out);
    if (error) *error = e;
    return out.str();
  }
};

TEST_F(HitsCommandsTest, RepeatsCountsTheLiveFlightStepsOfAPickup) {
  BuildGame();
  StartRun();
  engine::GameObject* o = ObjectPooler::Instance->SpawnFromPool(
      "Crystals", player->Position() + engine::Vec3(0, 12, 0), {});
  ASSERT_NE(o, nullptr);
  o->SetName("Watched");
  EXPECT_EQ(Run("repeats Watched"), "{\"repeats\":{\"Watched\":0}}\n");
  engine::Collider* radius = nullptr;
  for (engine::GameObject* c : player->Children())
    if (c->CompareTag("PlaneRadius")) radius = c->GetComponent<engine::Collider>();
  ASSERT_NE(radius, nullptr);
  auto* crystal = o->GetComponent<CrystalCollection>();
  crystal->OnTriggerEnter(*radius);
  // Each contact starts one more repeating step, and no frame runs in between to end them, so the
  // count goes from 0 to 2.
  crystal->OnTriggerEnter(*radius);
  EXPECT_EQ(Run("repeats Watched"), "{\"repeats\":{\"Watched\":2}}\n");
}

TEST_F(HitsCommandsTest, RepeatsNeedsOneLiveObjectName) {
  BuildGame();
  std::string error;
  EXPECT_EQ(Run("repeats Nowhere", &error), "");
  EXPECT_EQ(error, "repeats: no live object named \"Nowhere\"");
  EXPECT_EQ(Run("repeats", &error), "");
  EXPECT_EQ(error, "usage: repeats NAME");
  EXPECT_FALSE(RegisterHitsCommands(*console));  // the name is taken now
}

}  // namespace
}  // namespace game
