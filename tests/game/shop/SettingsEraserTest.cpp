/*
 * Checks that the eraser scene wipes the settings store on its first frame, once, and leaves the
 * four shop save files alone. Building the scene erases nothing; the wipe happens in the first
 * World::Tick, so the tests fill the store, build, tick and then look. The scene reaches the store
 * and the files through world.services, which SetUp points at an in-memory store and a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/scene/EraserScene.h"
#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveFiles.h"
#include "game/shop/SaveKeys.h"
#include "game/shop/SettingsEraser.h"
#include "platform/TempDir.h"
#include "platform/common/OsFileStore.h"

namespace game {
namespace {

constexpr std::string_view kFiles[] = {SaveFiles::kColorDictionary, SaveFiles::kLastColorDictionary,
                                       SaveFiles::kTextureDictionary,
                                       SaveFiles::kLastTextureDictionary};

// A value of the right kind under every key the game keeps, and one it does not.
void FillEveryKey(engine::SettingsStore& store) {
  // Going through SaveKeys::kAll by kind means a key added there is covered here without a change,
  // as long as its kind has a case in the switch.
  for (const SaveKey& key : SaveKeys::kAll) {
    switch (key.kind) {
      case KeyKind::Int:
        store.SetInt(key, 3);
        break;
      case KeyKind::Float:
        store.SetFloat(key, 2.5f);
        break;
      case KeyKind::String:
        store.SetString(key, "1767225600");
        break;
      case KeyKind::Bool:
        PlayerPrefsX::SetBool(store, key, false);
        break;
      case KeyKind::IntArray: {
        const int32_t values[] = {1, 2};
        PlayerPrefsX::SetIntArray(store, key, values);
        break;
      }
    }
  }
  // A key outside SaveKeys::kAll shows that the whole store is cleared, not just the known keys.
  store.SetInt("SomethingElse", 1);
}

// Puts something in all four maps, so the loss of any one of them makes the comparison fail.
DictList SampleRecord() {
  DictList d;
  d.PlaneColorDictionary[0] = {0, 2, 4};
  d.PlaneTextureDictionary[5] = {0, 1};
  d.LastColorDictionary[0] = 4;
  d.LastTextureDictionary[5] = 1;
  return d;
}

// Members are destroyed in reverse order, so world goes first, while the store and folder its
// services refer to still exist. Keep it declared last.
class SettingsEraserTest : public ::testing::Test {
 protected:
  TempDir dir;
  engine::MemorySettingsStore store;
  engine::World world;

  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    world.services.settings = &store;
    world.services.dataFolder = dir.Path().string();
    world.services.files = &platform::OsFileStore::Shared();
  }
};

TEST_F(SettingsEraserTest, ErasesEveryKeyAtItsFirstFrameAndFlushes) {
  FillEveryKey(store);
  // One entry per known key, bools and int arrays included, plus the extra key. It proves the
  // store was full before the wipe.
  ASSERT_EQ(store.Snapshot().size(), SaveKeys::kAll.size() + 1);
  BuildEraserScene(world);
  EXPECT_FALSE(store.Snapshot().empty());  // not before its first frame
  world.Tick(1.0f / 60);
  EXPECT_TRUE(store.Snapshot().empty());
  // One save for the whole wipe, not one per key.
  EXPECT_EQ(store.Saves(), 1);
  // Later frames leave new values alone: the wipe happens once per load.
  store.SetInt(SaveKeys::kCrystals, 5);
  world.Tick(1.0f / 60);
  EXPECT_EQ(store.GetInt(SaveKeys::kCrystals), 5);
}

TEST_F(SettingsEraserTest, KeepsTheFourSaveFiles) {
  const DictList record = SampleRecord();
  for (std::string_view file : kFiles)
    ASSERT_TRUE(SaveFiles::WriteDictList(*world.services.files, world.services.dataFolder, file, record)) << file;
  FillEveryKey(store);
  BuildEraserScene(world);
  world.Tick(1.0f / 60);
  EXPECT_TRUE(store.Snapshot().empty());
  for (std::string_view file : kFiles) {
    // Reads the files one by one, because LoadAll could fill a lost map from the twin file and so
    // hide a missing one.
    const auto read = SaveFiles::ReadDictList(*world.services.files, world.services.dataFolder, file);
    ASSERT_TRUE(read) << file;
    EXPECT_EQ(*read, record) << file;
  }
  // So the bought colours and textures load as before.
  const DictList loaded = SaveFiles::LoadAll(*world.services.files, world.services.dataFolder);
  EXPECT_EQ(loaded.PlaneColorDictionary, record.PlaneColorDictionary);
  EXPECT_EQ(loaded.LastTextureDictionary, record.LastTextureDictionary);
}

TEST_F(SettingsEraserTest, WithoutAStoreNothingHappens) {
  // The value goes straight into store, which the world no longer knows about, so it must still be
  // 4 after the frame.
  world.services.settings = nullptr;
  store.SetInt(SaveKeys::kStage, 4);
  BuildEraserScene(world);
  world.Tick(1.0f / 60);
  EXPECT_EQ(store.GetInt(SaveKeys::kStage), 4);
}

}  // namespace
}  // namespace game
