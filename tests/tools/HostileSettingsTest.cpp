// Every settings key stored with the wrong kind, a huge, negative or
// out-of-range value, or text that is no number: the game starts and is
// played for 10 s by the monkey (a run started, the shop and the screens
// tapped), every invariant holding after every frame, with at most one error
// line. Under ./run asan this also finds out-of-bounds reads and integer
// overflows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/shop/PlayerPrefsX.h"
#include "game/shop/SaveKeys.h"
#include "tools/monkey/Monkey.h"

namespace monkey {
namespace {

using engine::SettingValue;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

std::string Array(std::vector<int32_t> values) {
  return game::PlayerPrefsX::EncodeIntArray(values);
}

// What may be found under a key of each kind.
std::vector<SettingValue> HostileValues(game::KeyKind kind) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  switch (kind) {
    case game::KeyKind::Int:
      return {kMax, kMin, -1, -5, 99, 9, 14, 1000000, 1.5f, std::string("12")};
    case game::KeyKind::Bool:
      return {2, -1, kMin, kMax, 1.0f, std::string("true")};
    case game::KeyKind::Float:
      return {nan, inf, -inf, -1.0f, 1e30f, FLT_MAX, -FLT_MAX, FLT_MIN, 7, std::string("x")};
    case game::KeyKind::String:
      return {std::string("nan"),
              std::string("1e308"),
              std::string("-1e308"),
              std::string("inf"),
              std::string(""),
              std::string("abc"),
              std::string("1e-320"),
              std::string(400, '9'),
              std::string("-0"),
              5,
              2.5f};
    case game::KeyKind::IntArray:
      return {std::string("not base64!"),
              std::string("AQ"),
              std::string("AA=="),
              Array({9, -1, kMax, kMin, 5, 5, 5}),
              Array(std::vector<int32_t>(5000, 3)),
              Array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
              1};
  }
  return {};
}

std::string Describe(const SettingValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  const std::string& s = std::get<std::string>(v);
  return "string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

Result Play(std::vector<std::pair<std::string, SettingValue>> stored, uint64_t seed) {
  Options o;
  o.seed = seed;
  o.frames = 600;
  o.stored = std::move(stored);
  o.keepLog = true;
  return Run(o);
}

// The most error lines any one launch of the run wrote.
int64_t ErrorsPerLaunch(const Result& r) {
  int64_t most = 0, now = 0;
  for (const std::string& l : r.log) {
    if (l == kRelaunchLine)
      now = 0;
    else if (l.rfind("error: ", 0) == 0)
      most = std::max(most, ++now);
  }
  return most;
}

std::string Lines(const Result& r) {
  std::string all;
  for (const std::string& l : r.log) all += "  " + l + "\n";
  return all;
}

TEST(HostileSettingsTest, EveryKeyWithEveryHostileValueStartsAndPlays) {
  uint64_t seed = 1;
  for (const game::SaveKey& key : game::SaveKeys::kAll)
    for (const SettingValue& value : HostileValues(key.kind)) {
      const std::string what = std::string(key.name) + " = " + Describe(value);
      const Result r = Play({{std::string(key.name), value}}, seed++);
      EXPECT_FALSE(r.failed) << what << ": " << *r.failed << " at frame " << r.failedFrame << ": "
                             << r.detail;
      EXPECT_EQ(r.frames, 600) << what;
      EXPECT_LE(ErrorsPerLaunch(r), 1) << what << " logged:\n" << Lines(r);
    }
}

TEST(HostileSettingsTest, AllKeysHostileAtOnce) {
  for (size_t pick = 0; pick < 6; ++pick) {
    std::vector<std::pair<std::string, SettingValue>> stored;
    for (const game::SaveKey& key : game::SaveKeys::kAll) {
      const std::vector<SettingValue> values = HostileValues(key.kind);
      stored.emplace_back(std::string(key.name), values[pick % values.size()]);
    }
    const Result r = Play(stored, 100 + pick);
    EXPECT_FALSE(r.failed) << "set " << pick << ": " << *r.failed << " at frame " << r.failedFrame
                           << ": " << r.detail;
    EXPECT_LE(ErrorsPerLaunch(r), int64_t(game::SaveKeys::kAll.size())) << Lines(r);
  }
}

}  // namespace
}  // namespace monkey
