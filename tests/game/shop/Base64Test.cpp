#include <gtest/gtest.h>

#include "game/shop/Base64.h"

namespace game {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

struct Vector {
  std::string_view plain;
  std::string_view encoded;
};

// The published test vectors: every padding case from none to two.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  for (const auto& v : kRfcVectors) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Base64::Encode(Bytes(v.plain)), v.encoded);
    auto decoded = Base64::Decode(v.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, Bytes(v.plain));
  }
}

TEST(Base64Test, UsesTheStandardAlphabetForTheTopValues) {
  const std::vector<uint8_t> bytes = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64::Encode(bytes), "+/+/");
  EXPECT_EQ(Base64::Decode("+/+/"), bytes);
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
  for (size_t cut = 0; cut < 4; ++cut) {
    std::vector<uint8_t> bytes(all.begin(), all.end() - long(cut));
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
  }
}

TEST(Base64Test, RejectsTextItDidNotWrite) {
  constexpr std::string_view kBad[] = {
      "Zg",        // no padding
      "Zg=",       // length not a multiple of four
      "Zm9vY",     // ditto
      "Z===",      // three padding characters
      "====",      // nothing but padding
      "Zg==Zg==",  // padding in the middle
      "Zm=v",      // '=' before a data character
      "Zh==",      // leftover bits not zero (non-canonical "f")
      "Zm9=",      // ditto for two bytes
      "Zm9v\n",    // whitespace
      "Zm 9",      // space
      "Zm-_",      // the URL-safe alphabet
      std::string_view("Zm\0v", 4),
  };
  for (std::string_view text : kBad) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_FALSE(Base64::Decode(text).has_value());
  }
}

TEST(Base64Test, RejectsEveryByteOutsideTheAlphabet) {
  const std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int c = 0; c < 256; ++c) {
    if (alphabet.find(char(c)) != std::string_view::npos) continue;
    std::string text = "AAAA";
    text[1] = char(c);
    EXPECT_FALSE(Base64::Decode(text).has_value()) << "byte " << c;
  }
}

}  // namespace
}  // namespace game
