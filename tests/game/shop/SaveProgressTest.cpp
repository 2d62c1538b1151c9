/*
 * Drives the SaveProgress component against an in-memory store. Values go in through the static
 * instance pointer, through the console operations it reflects or by a direct call, and are then
 * read back from the store. Each test gets its own world, and creating the component in SetUp is
 * what sets the static pointer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/shop/SaveProgress.h"

namespace game {
namespace {

class SaveProgressTest : public ::testing::Test {
 protected:
  engine::MemorySettingsStore store;
  // Declared after the store so that it is destroyed first, while the store its services point to
  // still exists.
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  SaveProgress* save = nullptr;

  void SetUp() override {
    world->services.settings = &store;
    save = &world->CreateObject("SaveProgress").AddComponent<SaveProgress>();
  }
};

TEST_F(SaveProgressTest, RegistersItselfAtCreationAndLeavesWithItsWorld) {
  EXPECT_EQ(SaveProgress::SaveInstance, save);
  // The component dies with the world, so save dangles from here on and only the static pointer
  // may be read.
  world.reset();
  EXPECT_EQ(SaveProgress::SaveInstance, nullptr);
}

TEST_F(SaveProgressTest, StoresEachKindWithoutFlushing) {
  SaveProgress::SaveInstance->SaveFloat("maxValue", 12.5f);
  SaveProgress::SaveInstance->SaveInt("Stage", 7);
  SaveProgress::SaveInstance->SaveString("LastSavedTime", "1767225600.25");
  // Lets a frame pass, so a flush put off until the next tick would be counted below as well.
  world->Tick(1.0f / 60);
  EXPECT_EQ(store.GetFloat("maxValue"), 12.5f);
  EXPECT_EQ(store.GetInt("Stage"), 7);
  EXPECT_EQ(store.GetString("LastSavedTime"), "1767225600.25");
  EXPECT_EQ(store.Saves(), 0);
}

TEST_F(SaveProgressTest, ConsoleCallsReachTheStore) {
  engine::FieldTable table;
  save->Reflect(table);
  ASSERT_NE(table.FindOp("SaveInt"), nullptr);
  EXPECT_EQ(table.FindOp("SaveInt")->call({"Crystals", "40"}), "");
  EXPECT_EQ(table.FindOp("SaveString")->call({"Note", "hi"}), "");
  // An operation returns an empty string on success and a message otherwise; "lots" is no number,
  // so the key must stay absent.
  EXPECT_NE(table.FindOp("SaveFloat")->call({"maxValue", "lots"}), "");
  EXPECT_EQ(store.GetInt("Crystals"), 40);
  EXPECT_EQ(store.GetString("Note"), "hi");
  EXPECT_FALSE(store.HasKey("maxValue"));
  EXPECT_EQ(store.Saves(), 0);
}

TEST_F(SaveProgressTest, RefusesFloatsThatAreNotFiniteWithAnErrorLine) {
  engine::FieldTable table;
  save->Reflect(table);
  struct Case {
    const char* key;
    const char* text;  // as the console passes it
  };
  // 1e39 reads as an ordinary number but is beyond the largest float, about 3.4e38.
  const Case cases[] = {{"NaNKey", "nan"}, {"InfKey", "inf"}, {"NegKey", "-inf"}, {"BigKey", "1e39"}};
  for (const Case& c : cases) {
    // Empties the log, so the lines taken after the call come from that call alone.
    engine::Log::Take();
    table.FindOp("SaveFloat")->call({c.key, c.text});
    EXPECT_FALSE(store.HasKey(c.key)) << c.text;
    const std::vector<engine::LogLine> lines = engine::Log::Take();
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_TRUE(lines[0].error) << c.text;
    EXPECT_NE(lines[0].text.find(c.key), std::string::npos) << lines[0].text;
  }
  // A value already there stays as it was.
  save->SaveFloat("maxValue", 2.5f);
  // Skips the console's text parsing, so the component itself has to refuse the value.
  save->SaveFloat("maxValue", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetFloat("maxValue"), 2.5f);
}

TEST_F(SaveProgressTest, WithoutAStoreNothingHappens) {
  // Cleared after the component exists, so a store pointer kept from creation would still write
  // and fail the test.
  world->services.settings = nullptr;
  save->SaveInt("Stage", 3);
  EXPECT_FALSE(store.HasKey("Stage"));
}

}  // namespace
}  // namespace game
