// The replay file: what is written reads back the same, and anything that is
// not a whole file of this format is refused with a sentence, never a crash.

#include "game/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game {
namespace {

ReplayFile Sample() {
  ReplayFile f;
  f.step = 1.0f / 60;
  f.dailyDay = 20811;
  f.aspect = 0.46f;
  f.random = {{1, 2, 3, 4}};
  f.settings = {{"BestDistance", 12.5f}, {"Crystals", 40}, {"Planes", std::string("AQAAAA==")}};
  f.names = {"Canvas/MainMenuPanel/PlayButton", "AdCanvas/AdPanel/AdCloseButton"};
  f.events = {{5, ReplayEvent::Kind::Click, 1},
              {9, ReplayEvent::Kind::TouchDown, 0},
              {9, ReplayEvent::Kind::TouchUp, 0},
              {20, ReplayEvent::Kind::Back, 0},
              {21, ReplayEvent::Kind::AppPause, 0},
              {40, ReplayEvent::Kind::AppResume, 0}};
  f.checkpoints = {{30, 2, 0xDEADBEEF}, {60, 5, 42}};
  f.endFrame = 61;
  f.finalScore = 5;
  return f;
}

void ExpectSame(const ReplayFile& a, const ReplayFile& b) {
  EXPECT_EQ(a.format, b.format);
  EXPECT_EQ(a.rules, b.rules);
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.step, b.step);
  EXPECT_EQ(a.dailyDay, b.dailyDay);
  EXPECT_EQ(a.aspect, b.aspect);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.random.s[i], b.random.s[i]);
  EXPECT_EQ(a.settings, b.settings);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.checkpoints, b.checkpoints);
  EXPECT_EQ(a.endFrame, b.endFrame);
  EXPECT_EQ(a.finalScore, b.finalScore);
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  const ReplayFile f = Sample();
  std::string error;
  const std::optional<ReplayFile> back = ReplayFile::Decode(f.Encode(), error);
  ASSERT_TRUE(back) << error;
  ExpectSame(f, *back);
}

// Sessions of the builds that clicked by object id (format 1, rules 2) are
// still read, byte for byte, so what refuses them is their rules, said as such.
TEST(ReplayFileTest, AFileOfTheFormatBeforeNamesReadsBackTheSame) {
  ReplayFile old = Sample();
  old.format = 1;
  old.rules = 2;
  old.names.clear();
  old.events[0].target = 4077;  // an object id
  std::string error;
  const std::vector<uint8_t> bytes = old.Encode();
  const std::optional<ReplayFile> back = ReplayFile::Decode(bytes, error);
  ASSERT_TRUE(back) << error;
  ExpectSame(old, *back);
  EXPECT_EQ(back->Encode(), bytes);

  std::ifstream in(std::string(SKYFOLD_TEST_DATA) + "/old-replays/continue-rules2.replay", std::ios::binary);
  const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(stored.empty());
  const std::optional<ReplayFile> kept = ReplayFile::Decode(stored, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(kept->format, 1);
  EXPECT_EQ(kept->rules, 2);
  EXPECT_TRUE(kept->names.empty());
  EXPECT_EQ(kept->Encode(), stored);
}

TEST(ReplayFileTest, AnOrdinarySessionIsSmall) {
  ReplayFile f = Sample();
  f.events.clear();
  // Ten minutes at 60 fps with a touch edge every half second.
  for (uint32_t frame = 1; frame <= 36000; frame += 30)
    f.events.push_back({frame, frame % 60 ? ReplayEvent::Kind::TouchUp : ReplayEvent::Kind::TouchDown, 0});
  f.checkpoints.clear();
  for (uint32_t frame = 30; frame <= 36000; frame += 30) f.checkpoints.push_back({frame, 0, frame});
  f.endFrame = 36000;
  // 1200 inputs and 1200 checkpoints in less than 30720 bytes leave under 12.8 bytes for each on
  // average.
  EXPECT_LT(f.Encode().size(), 30u * 1024);
}

TEST(ReplayFileTest, EveryCutShortFileIsRefused) {
  const std::vector<uint8_t> bytes = Sample().Encode();
  // From no bytes at all up to one byte short of the whole file. The error string is new on each
  // turn, so an earlier reason cannot stand in for a missing one.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    EXPECT_FALSE(ReplayFile::Decode(cut, error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

TEST(ReplayFileTest, AnyChangedByteIsRefused) {
  const std::vector<uint8_t> bytes = Sample().Encode();
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::vector<uint8_t> changed = bytes;
    // An exclusive or with a value that is not zero changes the byte whatever it held. The reason
    // is not checked, since it depends on which byte was hit.
    changed[i] ^= 0x5A;
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(changed, error)) << i;
  }
}

// Re-signs a hand-made file, so the check behind the checksum is what refuses it.
std::vector<uint8_t> Signed(std::vector<uint8_t> bytes) {
  // Drops the old checksum, the last four bytes. The input must hold at least four, or the
  // subtraction wraps round to a huge size.
  bytes.resize(bytes.size() - 4);
  // The 32-bit FNV-1a hash over the remaining bytes, appended lowest byte first: 0x11223344 is
  // written as 44 33 22 11.
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(h >> (8 * i)));
  return bytes;
}

TEST(ReplayFileTest, BadFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  std::vector<uint8_t> otherFormat = Sample().Encode();
  otherFormat[8] = 9;
  ReplayFile late = Sample();
  late.events.push_back({62, ReplayEvent::Kind::TouchDown, 0});
  ReplayFile backwards = Sample();
  std::swap(backwards.events[0], backwards.events[5]);
  ReplayFile badStep = Sample();
  badStep.step = 0.5f;
  ReplayFile flat = Sample();
  flat.aspect = 0;
  ReplayFile noFrames = Sample();
  noFrames.events.clear();
  noFrames.checkpoints.clear();
  noFrames.endFrame = 0;
  // A count that claims a billion inputs in a file of a hundred bytes.
  ReplayFile empty = Sample();
  empty.settings.clear();
  empty.events.clear();
  empty.checkpoints.clear();
  empty.names.clear();
  std::vector<uint8_t> claim = empty.Encode();
  // Sixty-odd bytes that claim to play for 2^32 - 1 frames with no input.
  ReplayFile endless = empty;
  endless.endFrame = UINT32_MAX;
  endless.finalScore = 0;
  // Within the longest recording, but with none of the checkpoints a
  // recorder writes every 30 frames.
  ReplayFile sparse = Sample();
  sparse.endFrame = 36000;
  // A best no later run could beat.
  ReplayFile unbeatable = Sample();
  unbeatable.finalScore = INT32_MAX;
  ReplayFile pointAhead = Sample();
  pointAhead.checkpoints[0].score = 30 * ReplayFile::kMaxScorePerFrame + 1;
  ReplayFile unnamed = Sample();
  unnamed.events[0].target = 2;  // one past its names
  ReplayFile idsUnderNewRules = Sample();
  idsUnderNewRules.format = 1;
  idsUnderNewRules.names.clear();
  ReplayFile longName = Sample();
  longName.names[1] = std::string(ReplayFile::kMaxPath + 1, 'B');
  ReplayFile emptyName = Sample();
  emptyName.names[0].clear();
  // Magic, format, rules, step, day, aspect, generator, the settings' and the names' counts.
  const size_t eventCountAt = 8 + 2 + 2 + 4 + 4 + 4 + 16 + 4 + 4;
  claim[eventCountAt + 3] = 0x40;
  const Case cases[] = {
      {"garbage", std::vector<uint8_t>(100, 0xAB), "not a replay"},
      {"empty", {}, "not a replay"},
      {"other format", otherFormat, "format 9"},
      {"input after the end", Signed(late.Encode()), "after its own end"},
      {"inputs out of order", Signed(backwards.Encode()), "frame order"},
      {"frame step", Signed(badStep.Encode()), "frame step"},
      {"no frames", Signed(noFrames.Encode()), "no frames"},
      {"screen shape", Signed(flat.Encode()), "screen shape"},
      {"huge count", Signed(claim), "cut short"},
      {"huge file", std::vector<uint8_t>(ReplayFile::kMaxBytes + 1, 0), "larger"},
      {"endless", Signed(endless.Encode()), "longer than any recording"},
      {"too few checkpoints", Signed(sparse.Encode()), "too few checkpoints"},
      {"unbeatable score", Signed(unbeatable.Encode()), "out of reach"},
      {"a score ahead of its frames", Signed(pointAhead.Encode()), "out of reach"},
      {"a click on a button it does not name", Signed(unnamed.Encode()), "does not name"},
      {"clicks by id under rules that click by name", Signed(idsUnderNewRules.Encode()), "keeps no button names"},
      {"a button name too long", Signed(longName.Encode()), "button name 1 is damaged"},
      {"an empty button name", Signed(emptyName.Encode()), "button name 0 is damaged"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Decode(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace game
