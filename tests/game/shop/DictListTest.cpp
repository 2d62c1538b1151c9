/*
 * Checks that a DictList survives encoding and decoding, that its byte layout stays fixed, and
 * that damaged bytes are refused with a reason. Good records come from RoundTrips. Bad ones start
 * as a valid encoding that DamagedCases patches at known offsets with PutU32, and most then pass
 * through Resealed so that the checksum matches and a later check has to object. The truncation
 * test cuts a record at every length, both with and without a new checksum.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "game/shop/DictList.h"

namespace game {
namespace {

struct RoundTrip {
  const char* name;
  DictList record;
};

// Six planes with 5000 ints in each of two dictionaries make 60,000 list entries, or 240,000 bytes
// before keys and counts.
DictList Large() {
  DictList d;
  for (int plane = 0; plane <= 5; ++plane) {
    std::vector<int> list(5000);
    for (size_t i = 0; i < list.size(); ++i) list[i] = int(i) * (plane + 1);
    // Copied here and moved on the next line; the other order would copy from a moved-from vector.
    d.PlaneColorDictionary[plane] = list;
    d.PlaneTextureDictionary[plane] = std::move(list);
    d.LastColorDictionary[plane] = plane * 7;
    d.LastTextureDictionary[plane] = plane * 11;
  }
  return d;
}

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  cases.push_back({"empty", DictList{}});
  cases.push_back({"colours only", DictList{.PlaneColorDictionary = {{0, {0, 3}}, {5, {0}}},
                                            .LastColorDictionary = {{0, 3}, {5, 0}}}});
  cases.push_back({"textures only", DictList{.PlaneTextureDictionary = {{2, {0, 1, 2}}},
                                             .LastTextureDictionary = {{2, 2}}}});
  cases.push_back({"empty list", DictList{.PlaneColorDictionary = {{1, {}}}}});
  // Keys have to be ordered as signed numbers. Compared as unsigned, INT_MAX (0x7FFFFFFF) after -1
  // (0xFFFFFFFF) would look descending and the record would be refused.
  cases.push_back(
      {"negative and extreme",
       DictList{
           .PlaneColorDictionary = {{INT_MIN, {INT_MIN, -1, INT_MAX}}, {-1, {-5}}, {INT_MAX, {}}},
           .PlaneTextureDictionary = {{-3, {3, 3, 3}}},
           .LastColorDictionary = {{INT_MIN, INT_MAX}, {-2, -2}},
           .LastTextureDictionary = {{INT_MAX, INT_MIN}}}});
  cases.push_back({"large", Large()});
  return cases;
}

TEST(DictListTest, ConstructsWithFourEmptyMaps) {
  DictList d;
  EXPECT_TRUE(d.PlaneColorDictionary.empty());
  EXPECT_TRUE(d.PlaneTextureDictionary.empty());
  EXPECT_TRUE(d.LastColorDictionary.empty());
  EXPECT_TRUE(d.LastTextureDictionary.empty());
}

TEST(DictListTest, RecordsRoundTrip) {
  for (const auto& c : RoundTrips()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.record.Encode();
    auto back = DictList::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.record);
    // Encoding the decoded record again must give identical bytes, so one record has one encoding.
    EXPECT_EQ(back->Encode(), bytes);
  }
}

// Pins the byte layout: a change here breaks every player's saved purchases.
TEST(DictListTest, ByteLayoutIsStable) {
  DictList d{.PlaneColorDictionary = {{0, {0, 3}}}, .LastColorDictionary = {{0, 3}}};
  const std::vector<uint8_t> expected = {
      'S',  'K',  'D',  'L',  0x01, 0x00,              // magic, version 1
      0x01, 0x00, 0x00, 0x00,                          // one colour list
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // plane 0, two entries
      0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,  // 0, 3
      0x00, 0x00, 0x00, 0x00,                          // no texture lists
      0x01, 0x00, 0x00, 0x00,                          // one last colour
      0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,  // plane 0 -> 3
      0x00, 0x00, 0x00, 0x00,                          // no last textures
      0xBE, 0x54, 0x07, 0xC5,                          // CRC-32
  };
  EXPECT_EQ(d.Encode(), expected);
}

// An empty reason accepts whatever reason the reader gives; otherwise the text must occur
// somewhere in it.
struct Damaged {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string_view reason;
};

// Overwrites four bytes, lowest first: 0x80000000 becomes 00 00 00 80. It returns void because
// ASSERT_LE needs that, and a failed assertion leaves only this helper, not its caller.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  ASSERT_LE(at + 4, b.size());
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Re-stamps the checksum so a structural fault is what the reader trips on.
std::vector<uint8_t> Resealed(std::vector<uint8_t> b) {
  // Works out the CRC-32 bit by bit, apart from the encoder's own code, over everything except the
  // last four bytes, which it then overwrites. The input must hold at least four bytes.
  uint32_t c = 0xFFFFFFFFu;
  for (auto it = b.begin(); it != b.end() - 4; ++it) {
    uint8_t x = *it;
    c ^= x;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  PutU32(b, b.size() - 4, c ^ 0xFFFFFFFFu);
  return b;
}

std::vector<Damaged> DamagedCases() {
  const DictList sample{.PlaneColorDictionary = {{0, {0, 3}}, {2, {1}}},
                        .PlaneTextureDictionary = {{1, {4}}},
                        .LastColorDictionary = {{0, 3}},
                        .LastTextureDictionary = {{1, 4}}};
  const std::vector<uint8_t> good = sample.Encode();
  std::vector<Damaged> cases;

  auto magic = good;
  // Not resealed, yet the expected reason names the record type: the magic has to be judged before
  // the checksum.
  magic[0] = 'X';
  cases.push_back({"wrong magic", magic, "not a save record"});

  auto version = good;
  version[4] = 2;
  cases.push_back({"wrong version", Resealed(version), "unknown version"});

  auto zeroVersion = good;
  zeroVersion[4] = 0;
  cases.push_back({"version 0", Resealed(zeroVersion), "unknown version"});

  auto trailing = good;
  trailing.push_back(0);
  cases.push_back({"trailing byte", trailing, ""});
  // Resealing overwrites the last four of the now longer bytes, so the first byte of the old
  // checksum stays behind as the extra one.
  cases.push_back({"trailing byte, resealed", Resealed(trailing), "trailing bytes"});

  auto hugeCount = good;
  // Offset 6 follows the four magic bytes and the two version bytes and holds the number of colour
  // lists. At eight bytes or more per entry, a size computed in 32 bits would wrap to 0 for this
  // count.
  PutU32(hugeCount, 6, 0x80000000u);
  cases.push_back({"count of 2^31 entries", Resealed(hugeCount), "entry count"});

  auto maxCount = good;
  PutU32(maxCount, 6, 0xFFFFFFFFu);
  cases.push_back({"count of 2^32-1 entries", Resealed(maxCount), "entry count"});

  auto hugeList = good;
  // 6 header bytes, 4 for the count and 4 for the first key put this length at offset 14.
  PutU32(hugeList, 14, 0x7FFFFFFFu);  // length of plane 0's colour list
  cases.push_back({"list of 2^31-1 ints", Resealed(hugeList), "list length"});

  auto unsorted = DictList{.LastColorDictionary = {{1, 1}, {2, 2}}}.Encode();
  // Two empty list sections (offsets 6 and 10) and the count of last colours (14) come first, so
  // the first key is at 18.
  PutU32(unsorted, 18, 2);  // first key becomes 2, same as the second
  cases.push_back({"repeated key", Resealed(unsorted), "ascending"});
  PutU32(unsorted, 18, 3);
  cases.push_back({"descending keys", Resealed(unsorted), "ascending"});

  auto flipped = good;
  // Key 0 becomes 1, still below the next key 2. The structure stays valid and only the checksum
  // can tell.
  flipped[10] ^= 0x01;
  cases.push_back({"one bit flipped", flipped, "checksum"});

  auto badCrc = good;
  badCrc.at(badCrc.size() - 1) ^= 0x80;
  cases.push_back({"checksum damaged", badCrc, "checksum"});

  cases.push_back({"nothing", {}, "too short"});

  // The fixed seed gives the same bytes on every run. Lengths run from 0 to 199, and no reason is
  // pinned because it depends on the bytes.
  std::mt19937 noise(1234);
  for (int i = 0; i < 50; ++i) {
    std::vector<uint8_t> bytes(noise() % 200);
    for (auto& b : bytes) b = uint8_t(noise());
    cases.push_back({"random bytes", bytes, ""});
    // The same noise behind a valid header reaches the count checks.
    std::vector<uint8_t> headed = {'S', 'K', 'D', 'L', 1, 0};
    headed.insert(headed.end(), bytes.begin(), bytes.end());
    cases.push_back({"random bytes after a header", headed, ""});
  }
  return cases;
}

TEST(DictListTest, DamagedBytesReadAsAbsent) {
  for (const auto& c : DamagedCases()) {
    SCOPED_TRACE(c.name);
    std::string_view why;
    EXPECT_FALSE(DictList::Decode(c.bytes, &why).has_value());
    EXPECT_FALSE(why.empty());
    if (!c.reason.empty()) {
      EXPECT_NE(why.find(c.reason), std::string_view::npos) << why;
    }
  }
}

TEST(DictListTest, EveryTruncationReadsAsAbsent) {
  const DictList sample{.PlaneColorDictionary = {{0, {0, 3}}, {5, {0, 1, 2, 3}}},
                        .PlaneTextureDictionary = {{1, {4}}},
                        .LastColorDictionary = {{0, 3}, {5, 2}},
                        .LastTextureDictionary = {{1, 4}}};
  const std::vector<uint8_t> good = sample.Encode();
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    EXPECT_FALSE(DictList::Decode(cut).has_value()) << "cut at " << n;
    // Resealing each cut makes the structure, not the checksum, reject it.
    if (n >= 10) {
      EXPECT_FALSE(DictList::Decode(Resealed(cut)).has_value()) << "resealed " << n;
    }
  }
}

}  // namespace
}  // namespace game
