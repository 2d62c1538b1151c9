/*
 * Checks how flags and integer arrays are kept in a settings store that has just numbers and text.
 * Flags become the integers 1 and 0, and arrays become Base64 text with a leading marker byte. The
 * tests write through PlayerPrefsX and read the raw store, or plant raw values and read them back
 * through it. Whatever cannot be read comes back as false, the default or an empty array, and
 * damage also leaves one line in the shared log, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Log.h"
#include "game/shop/PlayerPrefsX.h"

namespace game {
namespace {

class PlayerPrefsXTest : public testing::Test {
 protected:
  // The log is shared by the whole process, so lines from an earlier test would upset the counts.
  // Echo is off because many tests cause errors on purpose.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  // Returns copies, so the result stays valid after the log is cleared for the next case.
  std::vector<engine::LogLine> Errors() const {
    std::vector<engine::LogLine> errors;
    for (const auto& line : engine::Log::All())
      if (line.error) errors.push_back(line);
    return errors;
  }

  engine::MemorySettingsStore store_;
};

TEST_F(PlayerPrefsXTest, BoolIsStoredAsOneOrZero) {
  EXPECT_TRUE(PlayerPrefsX::SetBool(store_, "Rated", true));
  // Read from the store directly: a wrong form that SetBool and GetBool agreed on would pass a
  // round trip.
  EXPECT_EQ(store_.GetInt("Rated", -1), 1);
  EXPECT_TRUE(PlayerPrefsX::GetBool(store_, "Rated"));
  EXPECT_TRUE(PlayerPrefsX::SetBool(store_, "Rated", false));
  EXPECT_EQ(store_.GetInt("Rated", -1), 0);
  EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "Rated"));
}

TEST_F(PlayerPrefsXTest, BoolIsTrueOnlyForExactlyOne) {
  for (int32_t stored : {2, -1, INT32_MIN, INT32_MAX, 0}) {
    store_.SetInt("AudioStatus", stored);
    EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "AudioStatus")) << stored;
    // The default is for an absent key alone. A stored 2 reads false even when the default is
    // true.
    EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "AudioStatus", true)) << stored;
  }
}

TEST_F(PlayerPrefsXTest, AbsentBoolReadsFalseOrTheDefault) {
  EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "Vibration"));
  EXPECT_TRUE(PlayerPrefsX::GetBool(store_, "Vibration", true));
  EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "Vibration", false));
  // A stored value wins over the default.
  store_.SetInt("Vibration", 0);
  EXPECT_FALSE(PlayerPrefsX::GetBool(store_, "Vibration", true));
}

TEST_F(PlayerPrefsXTest, SetBoolDoesNotFlush) {
  PlayerPrefsX::SetBool(store_, "Rated", true);
  PlayerPrefsX::SetIntArray(store_, "PlanesBought", std::vector<int32_t>{1});
  // Saving is left to the caller, so several values can be set and flushed together.
  EXPECT_EQ(store_.Saves(), 0);
}

struct ArrayVector {
  std::vector<int32_t> values;
  std::string_view text;
};

// The exact text is fixed, not just the round trip, because arrays already stored must stay
// readable. Each value takes four bytes after the one marker byte: two values make 9 bytes and 12
// characters, three make 13 bytes and 20 characters with padding. An empty array is still the
// marker, so it differs from an absent key.
TEST_F(PlayerPrefsXTest, IntArraysHaveTheirFixedStoredForm) {
  const ArrayVector vectors[] = {
      {{0, 5}, "AQAAAAAFAAAA"}, {{1, 2, 5}, "AQEAAAACAAAABQAAAA=="},      {{}, "AQ=="},
      {{-1}, "Af////8="},       {{INT32_MIN, INT32_MAX}, "AQAAAID///9/"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(std::string(v.text));
    EXPECT_TRUE(PlayerPrefsX::SetIntArray(store_, "PlanesBought", v.values));
    EXPECT_EQ(store_.GetString("PlanesBought"), v.text);
    EXPECT_EQ(PlayerPrefsX::GetIntArray(store_, "PlanesBought"), v.values);
    // Reading a text written elsewhere gives the same array.
    store_.SetString("SkyboxesBought", v.text);
    EXPECT_EQ(PlayerPrefsX::GetIntArray(store_, "SkyboxesBought"), v.values);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerPrefsXTest, AbsentArrayReadsEmptyWithoutComplaint) {
  EXPECT_TRUE(PlayerPrefsX::GetIntArray(store_, "PricesDisabled").empty());
  // Looks at the whole log, not just the errors, since an absent key is normal on a first launch.
  EXPECT_TRUE(engine::Log::All().empty());
}

struct DamagedArray {
  std::string_view text;
  std::string_view reason;  // part of the error line
};

TEST_F(PlayerPrefsXTest, DamagedArrayReadsEmptyWithAnErrorLineNamingTheKey) {
  // A whole array has 1 + 4n bytes, so 3, 4 and 6 bytes fail on length. Five bytes pass that test
  // and can fail on the marker alone.
  const DamagedArray cases[] = {
      {"AgAAAAA=", "marker 2"},          // marker 2, one element
      {"AAUAAAA=", "marker 0"},          // marker 0
      {"AQAA", "3 bytes"},               // marker + 2 bytes
      {"AQAAAA==", "4 bytes"},           // marker + 3 bytes
      {"AQAAAAAF", "6 bytes"},           // marker + 5 bytes
      {"AgAA", "3 bytes"},               // both wrong: the length is reported
      {"", "no bytes"},                  // decodes to nothing
      {"AQ=", "not valid Base64"},       // bad length of text
      {"AQ==AQ==", "not valid Base64"},  // padding mid-text
      {"A*AAAAAFAAAA", "not valid Base64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // Cleared for each case, so that exactly one line must come from this text.
    engine::Log::Clear();
    store_.SetString("PricesDisabled", c.text);
    EXPECT_TRUE(PlayerPrefsX::GetIntArray(store_, "PricesDisabled").empty());
    auto errors = Errors();
    // Stops the test if there is no line, because the next checks index the first one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("\"PricesDisabled\""), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(c.reason), std::string::npos) << errors[0].text;
  }
}

TEST_F(PlayerPrefsXTest, ArrayKeyHoldingAnotherKindReadsEmptyWithAnError) {
  // The key exists but holds a number, so it counts as damage and is logged, unlike an absent key.
  store_.SetInt("PlanesBought", 3);
  EXPECT_TRUE(PlayerPrefsX::GetIntArray(store_, "PlanesBought").empty());
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PlayerPrefsXTest, LargeArrayRoundTrips) {
  std::vector<int32_t> values(10000);
  // The multiplication spreads the values over the whole 32-bit range, negative ones included, so
  // all four bytes of an element matter.
  for (size_t i = 0; i < values.size(); ++i) values[i] = int32_t(i * 2654435761u);
  ASSERT_TRUE(PlayerPrefsX::SetIntArray(store_, "SkyboxesBought", values));
  // Base64 turns each started group of three bytes into four characters. Here 40001 bytes make
  // 13334 groups and 53336 characters.
  EXPECT_EQ(store_.GetString("SkyboxesBought").size(), (1 + 4 * values.size() + 2) / 3 * 4);
  EXPECT_EQ(PlayerPrefsX::GetIntArray(store_, "SkyboxesBought"), values);
}

// A store that drops every write, as a full disk or a broken backend would.
class RefusingStore final : public engine::SettingsStore {
 public:
  // Each read answers as if nothing were stored. The setters below return nothing, so a refused
  // write shows just in these answers.
  bool HasKey(std::string_view) const override { return false; }
  int32_t GetInt(std::string_view, int32_t def) const override { return def; }
  float GetFloat(std::string_view, float def) const override { return def; }
  std::string GetString(std::string_view, std::string_view def) const override {
    return std::string(def);
  }
  void SetInt(std::string_view, int32_t) override {}
  void SetFloat(std::string_view, float) override {}
  void SetString(std::string_view, std::string_view) override {}
  void DeleteKey(std::string_view) override {}
  void DeleteAll() override {}
  void Save() override {}
  std::map<std::string, engine::SettingValue> Snapshot() const override { return {}; }
};

TEST_F(PlayerPrefsXTest, FailedWritesReportFalse) {
  RefusingStore store;
  EXPECT_FALSE(PlayerPrefsX::SetBool(store, "Rated", true));
  // False and the empty array are the hard cases: they equal what an absent key reads as, so
  // comparing the value alone would take a lost write for a good one.
  EXPECT_FALSE(PlayerPrefsX::SetBool(store, "Rated", false));
  EXPECT_FALSE(PlayerPrefsX::SetIntArray(store, "PlanesBought", std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(PlayerPrefsX::SetIntArray(store, "PlanesBought", std::vector<int32_t>{}));
}

}  // namespace
}  // namespace game
