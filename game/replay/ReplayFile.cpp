/*
 * Turns a recorded session into bytes and back, and judges whether its contents can be a real
 * recording. Encode writes the fields little-endian behind a magic and closes with a checksum;
 * Decode reads them in the same order, so a field added to one must be added to the other at the
 * same place. Decode checks size, magic, format and checksum before it parses the rest, then gives
 * the filled struct to Unreadable. That one looks at values, not bytes, so it also works on a
 * session that was never written.
 */
#include "game/replay/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace game {
namespace {

constexpr uint8_t kMagic[8] = {'S', 'K', 'Y', 'R', 'E', 'P', 'L', 'Y'};

// The 32-bit FNV-1a hash: xor first, then multiply, with the product wrapping modulo 2^32.
// Changing either step or its order makes existing files fail their checksum.
uint32_t Fnv1a(std::span<const uint8_t> bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// Appends values low byte first whatever the machine's own order: U16(0x0102) adds 02 and then 01.
class Writer {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { U32(uint32_t(v)); }
  // The bits are copied, not converted to text or rounded, so a playback simulates with exactly
  // the recorded step.
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  // The length goes first and no terminator follows, so a string with zero bytes inside survives.
  void Text(const std::string& s) {
    U32(uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }

 private:
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
};

// Every read checks what is left; the first failure sticks.
class Reader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the Reader.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // Numbers read after a failure come back as 0, so a caller can read several fields in a row and
  // test this once.
  bool ok = true;
  size_t Left() const { return bytes_.size() - pos_; }
  uint8_t U8() { return uint8_t(Le(1)); }
  uint16_t U16() { return uint16_t(Le(2)); }
  uint32_t U32() { return uint32_t(Le(4)); }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // The length is checked before the pointer moves, so pos_ never passes the end and Left() cannot
  // wrap. On failure s keeps what it held.
  bool Text(std::string& s, size_t limit) {
    const uint32_t n = U32();
    if (!ok || n > limit || n > Left()) return ok = false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool Bytes(const uint8_t* expect, size_t n) {
    if (n > Left() || std::memcmp(bytes_.data() + pos_, expect, n) != 0) return ok = false;
    pos_ += n;
    return true;
  }

 private:
  // A read that does not fit takes nothing. Each byte is widened before the shift, which would
  // otherwise be done in int.
  uint64_t Le(int n) {
    if (!ok || size_t(n) > Left()) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// Bytes in the file, not sizeof the structs, which may hold padding: an event takes 9, a
// checkpoint 12.
constexpr size_t kEventBytes = 4 + 1 + 4;
constexpr size_t kCheckpointBytes = 4 + 4 + 4;
constexpr size_t kChecksumBytes = 4;

}  // namespace

// Checks nothing itself; Unreadable tells beforehand whether the contents would be accepted again.
std::vector<uint8_t> ReplayFile::Encode() const {
  Writer w;
  w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
  // The format held is the one written, so a file read as format 1 goes out as format 1, without a
  // name list.
  w.U16(format);
  w.U16(rules);
  w.F32(step);
  w.I32(dailyDay);
  w.F32(aspect);
  for (uint32_t s : random.s) w.U32(s);
  w.U32(uint32_t(settings.size()));
  for (const auto& [key, value] : settings) {
    // Decode takes 0 as an integer, 1 as a float and 2 as text, so the order of the alternatives
    // in SettingValue is part of the file format.
    w.U8(uint8_t(value.index()));
    w.Text(key);
    if (const auto* i = std::get_if<int32_t>(&value)) w.I32(*i);
    if (const auto* f = std::get_if<float>(&value)) w.F32(*f);
    if (const auto* s = std::get_if<std::string>(&value)) w.Text(*s);
  }
  if (format >= 2) {
    w.U32(uint32_t(names.size()));
    for (const std::string& name : names) w.Text(name);
  }
  w.U32(uint32_t(events.size()));
  for (const ReplayEvent& e : events) {
    w.U32(e.frame);
    w.U8(uint8_t(e.kind));
    w.U32(e.target);
  }
  w.U32(uint32_t(checkpoints.size()));
  for (const ReplayCheckpoint& c : checkpoints) {
    w.U32(c.frame);
    w.I32(c.score);
    w.U32(c.hash);
  }
  w.U32(endFrame);
  w.I32(finalScore);
  // The hash is computed before U32 appends it, so it covers all bytes but its own four.
  w.U32(Fnv1a(w.out));
  return std::move(w.out);
}

std::optional<ReplayFile> ReplayFile::Decode(std::span<const uint8_t> bytes, std::string& error) {
  // Sets the sentence and gives the empty result in one step; error is left alone when decoding
  // succeeds.
  auto fail = [&error](const std::string& why) -> std::optional<ReplayFile> {
    error = why;
    return std::nullopt;
  };
  if (bytes.size() > kMaxBytes) return fail("it is larger than any replay (" + std::to_string(bytes.size()) + " bytes)");
  Reader r(bytes);
  if (!r.Bytes(kMagic, sizeof kMagic)) return fail("it is not a replay");
  const uint16_t format = r.U16();
  // Asked before the checksum, so a file of a newer format is named as such and not called
  // damaged. If even the format is missing, the size test below refuses the file.
  if (r.ok && (format < kOldestFormat || format > kFormat))
    return fail("it is in replay format " + std::to_string(format) + "; this build reads formats " +
                std::to_string(kOldestFormat) + " to " + std::to_string(kFormat));
  // The size test comes first because the last four bytes are indexed and cut off after it.
  if (bytes.size() < sizeof kMagic + kChecksumBytes ||
      Fnv1a(bytes.first(bytes.size() - kChecksumBytes)) !=
          (uint32_t(bytes[bytes.size() - 4]) | uint32_t(bytes[bytes.size() - 3]) << 8 |
           uint32_t(bytes[bytes.size() - 2]) << 16 | uint32_t(bytes[bytes.size() - 1]) << 24))
    return fail("it is damaged or cut short (its checksum does not match)");

  ReplayFile f;
  f.format = format;
  f.rules = r.U16();
  f.step = r.F32();
  f.dailyDay = r.I32();
  f.aspect = r.F32();
  for (uint32_t& s : f.random.s) s = r.U32();
  // One test covers all the fixed fields, since a failure sticks.
  if (!r.ok) return fail("it is cut short");

  const uint32_t settingCount = r.U32();
  if (!r.ok || settingCount > kMaxSettings) return fail("it holds too many settings");
  for (uint32_t i = 0; i < settingCount; ++i) {
    const uint8_t kind = r.U8();
    std::string key;
    if (!r.Text(key, kMaxKey) || key.empty()) return fail("setting " + std::to_string(i) + " is damaged");
    if (kind == 0) {
      f.settings.emplace_back(std::move(key), r.I32());
    } else if (kind == 1) {
      f.settings.emplace_back(std::move(key), r.F32());
    } else if (kind == 2) {
      std::string text;
      if (!r.Text(text, kMaxText)) return fail("setting " + key + " is damaged");
      f.settings.emplace_back(std::move(key), std::move(text));
    } else {
      // The length of an unknown kind is unknown too, so nothing after it could be found.
      return fail("setting " + key + " has an unknown kind");
    }
    if (!r.ok) return fail("it is cut short");
  }

  if (f.format >= 2) {
    const uint32_t nameCount = r.U32();
    if (!r.ok || nameCount > kMaxNames) return fail("it holds too many button names");
    f.names.reserve(nameCount);
    for (uint32_t i = 0; i < nameCount; ++i) {
      std::string name;
      if (!r.Text(name, kMaxPath) || name.empty()) return fail("button name " + std::to_string(i) + " is damaged");
      f.names.push_back(std::move(name));
    }
  }

  // Counts are checked against the bytes left before anything is reserved.
  const uint32_t eventCount = r.U32();
  // Dividing avoids a product that could overflow: with 95 bytes left, at most 10 events are
  // believed. The loop then cannot run short, so it has no test of its own.
  if (!r.ok || eventCount > r.Left() / kEventBytes) return fail("its input list is cut short");
  f.events.reserve(eventCount);
  for (uint32_t i = 0; i < eventCount; ++i) {
    ReplayEvent e;
    e.frame = r.U32();
    const uint8_t kind = r.U8();
    e.target = r.U32();
    // AppResume is the highest kind, so 6 is refused; a kind added after it must move this bound.
    if (kind > uint8_t(ReplayEvent::Kind::AppResume)) return fail("input " + std::to_string(i) + " has an unknown kind");
    e.kind = ReplayEvent::Kind(kind);
    f.events.push_back(e);
  }
  const uint32_t checkpointCount = r.U32();
  if (!r.ok || checkpointCount > r.Left() / kCheckpointBytes) return fail("its checkpoints are cut short");
  f.checkpoints.reserve(checkpointCount);
  for (uint32_t i = 0; i < checkpointCount; ++i) {
    ReplayCheckpoint c;
    c.frame = r.U32();
    c.score = r.I32();
    c.hash = r.U32();
    f.checkpoints.push_back(c);
  }
  f.endFrame = r.U32();
  f.finalScore = r.I32();
  // Exactly the checksum must remain. Extra bytes before it are refused even when the checksum
  // matches.
  if (!r.ok || r.Left() != kChecksumBytes) return fail("it is damaged (its length does not match)");
  // What the contents may be, the same checks the recorder makes before it writes.
  if (std::string why = f.Unreadable(); !why.empty()) return fail(why);
  return f;
}

// Returns the first problem found. The order matters: later checks count on earlier ones, such as
// the frame order.
std::string ReplayFile::Unreadable() const {
  // NaN would pass both comparisons, so finiteness is tested on its own.
  if (!std::isfinite(step) || step <= 0 || step > 0.1f) return "its frame step is not between 0 and 0.1 s";
  if (dailyDay < -1) return "its daily day is out of range";
  if (!std::isfinite(aspect) || aspect < 0.1f || aspect > 10.0f) return "its screen shape is out of range";
  if (settings.size() > kMaxSettings) return "it holds too many settings";
  for (size_t i = 0; i < settings.size(); ++i) {
    const auto& [key, value] = settings[i];
    if (key.empty() || key.size() > kMaxKey) return "setting " + std::to_string(i) + " is damaged";
    // Strictly ascending, so a key held twice is refused as well.
    if (i > 0 && !(settings[i - 1].first < key)) return "its settings are not in key order";
    if (const float* v = std::get_if<float>(&value); v && !std::isfinite(*v))
      return "setting " + key + " is not a finite number";
    if (const std::string* t = std::get_if<std::string>(&value); t && t->size() > kMaxText)
      return "setting " + key + " is damaged";
  }
  if (format < kOldestFormat || format > kFormat) return "its format is not one this build reads";
  // Format 1 kept a click as an object id, which only the build that wrote
  // it can resolve; the rules that click by name need the names.
  if (format < 2 && rules >= 3) return "it is of rules " + std::to_string(rules) + " but keeps no button names";
  if (format < 2 && !names.empty()) return "its format keeps no button names";
  if (names.size() > kMaxNames) return "it holds too many button names";
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].empty() || names[i].size() > kMaxPath) return "button name " + std::to_string(i) + " is damaged";
  if (events.size() > kMaxEvents) return "it holds more inputs than a recording can";
  if (format >= 2)
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].kind == ReplayEvent::Kind::Click && events[i].target >= names.size())
        return "input " + std::to_string(i) + " clicks a button it does not name";
  // Several inputs may share a frame, but no frame may go back, and frames count from 1.
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].frame == 0 || (i > 0 && events[i].frame < events[i - 1].frame))
      return "its inputs are not in frame order";
  // One more than the regular ones, for the checkpoint at the end.
  if (checkpoints.size() > kMaxCheckpoints + 1) return "it holds more checkpoints than a recording can";
  for (size_t i = 0; i < checkpoints.size(); ++i)
    if (checkpoints[i].frame == 0 || (i > 0 && checkpoints[i].frame <= checkpoints[i - 1].frame))
      return "its checkpoints are not in frame order";
  if (endFrame == 0) return "it records no frames";
  if ((!events.empty() && events.back().frame > endFrame) ||
      (!checkpoints.empty() && checkpoints.back().frame > endFrame))
    return "it records input after its own end";
  if (endFrame > kMaxEndFrame) return "it is longer than any recording (" + std::to_string(endFrame) + " frames)";
  // Stops at the first gap that is too long and leaves last before it, so the test after the loop
  // fails. With checkpoints at 30 and 90 and the end at 90, last stays 30 and 60 is over the limit
  // of 30. The subtractions cannot wrap, as order and end were checked above.
  uint32_t last = 0;
  for (const ReplayCheckpoint& c : checkpoints) {
    if (c.frame - last > kCheckpointEvery) break;
    last = c.frame;
  }
  if (endFrame - last > kCheckpointEvery) return "it has too few checkpoints for its length";
  // By frame 30 a score may be 0 to 30000. The product is taken in 64 bits, so no frame number
  // overflows it.
  auto reachable = [](uint32_t frame, int32_t score) {
    return score >= 0 && int64_t(score) <= int64_t(frame) * kMaxScorePerFrame;
  };
  for (const ReplayCheckpoint& c : checkpoints)
    if (!reachable(c.frame, c.score)) return "a score in it is out of reach of its run";
  if (!reachable(endFrame, finalScore)) return "its score is out of reach of its run";
  return "";
}

}  // namespace game
