// The flush journal the kill test reads: each flush is announced with the
// whole store before it runs and confirmed after, and the store behind it
// sees every call.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/common/JournaledSettingsStore.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(JournaledSettingsStoreTest, EachFlushIsAnnouncedWithTheWholeStoreAndConfirmed) {
  TempDir dir;
  engine::MemorySettingsStore inner;
  auto store = platform::JournaledSettingsStore::Open(inner, dir / "journal");
  ASSERT_TRUE(store);
  store->SetInt("Crystals", 7);
  store->SetFloat("maxValue", 0.5f);
  store->Save();
  store->SetString("LastSavedTime", "a \"quoted\" text");
  store->DeleteKey("maxValue");
  store->Save();
  EXPECT_EQ(inner.Saves(), 2);
  EXPECT_EQ(inner.GetInt("Crystals"), 7);
  EXPECT_FALSE(inner.HasKey("maxValue"));
  EXPECT_EQ(ReadAll(dir / "journal"),
            "flush 1 {\"Crystals\":{\"int\":7},\"maxValue\":{\"float\":0.5}}\n"
            "flushed 1\n"
            "flush 2 {\"Crystals\":{\"int\":7},\"LastSavedTime\":{\"string\":\"a \\\"quoted\\\" "
            "text\"}}\n"
            "flushed 2\n");
}

TEST(JournaledSettingsStoreTest, AJournalThatCannotBeOpenedIsAnErrorNotAStore) {
  TempDir dir;
  engine::MemorySettingsStore inner;
  engine::Log::Clear();
  EXPECT_FALSE(platform::JournaledSettingsStore::Open(inner, dir / "no-such-folder/journal"));
  EXPECT_TRUE(engine::Log::HasErrors());
}

}  // namespace
