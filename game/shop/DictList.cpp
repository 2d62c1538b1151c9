/*
 * Turns the four purchase maps into one checksummed byte record and back. Encoding appends to a
 * single vector in a fixed order, with the checksum last; decoding walks the same order through a
 * bounds-checked reader that covers everything but the checksum. The reading helpers return a
 * literal reason on failure and null on success, and Decode passes the first reason on. Maps are
 * filled inside a local record, so a failed decode leaves the caller with nothing half read.
 */
#include "game/shop/DictList.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'S', 'K', 'D', 'L'};
// Six bytes: four of magic and two of version. With the checksum, a record shorter than ten bytes
// is refused at once.
constexpr size_t kHeaderSize = kMagic.size() + 2;
constexpr size_t kCrcSize = 4;
constexpr size_t kEntryMinSize = 8;  // key plus a length or a value

// Each table entry is the result of eight single-bit steps on one byte value, so Crc32 can take a
// whole byte per lookup. The polynomial is in its reflected form, which is why the shifts go
// right.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Starting from all ones makes leading zero bytes change the result; an empty span gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends to the caller's vector, which must outlive the writer.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t v) {
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int s = 0; s < 32; s += 8) out_.push_back(uint8_t(v >> s));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }

 private:
  std::vector<uint8_t>& out_;
};

// A read that does not fit returns false and leaves both the position and the output as they were.
// The position therefore never passes the end, and Left cannot wrap round.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Left() const { return bytes_.size() - pos_; }
  bool U16(uint16_t& v) {
    if (Left() < 2) return false;
    v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 |
        uint32_t(bytes_[pos_ + 2]) << 16 | uint32_t(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = int32_t(u);
    return true;
  }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

void WriteLists(Writer& w, const std::map<int, std::vector<int>>& map) {
  w.U32(uint32_t(map.size()));
  // std::map iterates in ascending key order, which is the order the reading side insists on.
  for (const auto& [key, list] : map) {
    w.I32(key);
    w.U32(uint32_t(list.size()));
    for (int v : list) w.I32(v);
  }
}

void WriteValues(Writer& w, const std::map<int, int>& map) {
  w.U32(uint32_t(map.size()));
  for (const auto& [key, value] : map) {
    w.I32(key);
    w.I32(value);
  }
}

// Reads one map's entry count and checks it can fit in what is left, so a
// count claiming billions of entries fails before anything is built.
const char* ReadCount(Reader& r, uint32_t& count) {
  if (!r.U32(count)) return "truncated";
  // Dividing what is left avoids the overflow that multiplying the count could cause. With 20
  // bytes left, 20 / 8 = 2, so a count of 3 is refused.
  if (count > r.Left() / kEntryMinSize) return "entry count larger than the file";
  return nullptr;
}

const char* ReadLists(Reader& r, std::map<int, std::vector<int>>& map) {
  uint32_t count;
  if (const char* e = ReadCount(r, count)) return e;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t key;
    uint32_t length;
    if (!r.I32(key) || !r.U32(length)) return "truncated";
    // This has to come before the resize, which would otherwise allocate whatever length the bytes
    // claim.
    if (length > r.Left() / 4) return "list length larger than the file";
    // Keys arrive ascending, so the last one in the map is the largest so far. Comparing with <=
    // refuses repeats too, and makes the end of the map the right insertion hint.
    if (!map.empty() && key <= map.rbegin()->first) return "keys not in ascending order";
    std::vector<int>& list = map.emplace_hint(map.end(), key, std::vector<int>())->second;
    list.resize(length);
    for (int& v : list) r.I32(v);  // length was checked against what is left
  }
  return nullptr;
}

const char* ReadValues(Reader& r, std::map<int, int>& map) {
  uint32_t count;
  if (const char* e = ReadCount(r, count)) return e;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t key, value;
    if (!r.I32(key) || !r.I32(value)) return "truncated";
    if (!map.empty() && key <= map.rbegin()->first) return "keys not in ascending order";
    map.emplace_hint(map.end(), key, value);
  }
  return nullptr;
}

}  // namespace

std::vector<uint8_t> DictList::Encode() const {
  // The exact final size, used only to reserve: four maps with no entries take 6 + 16 + 4 = 26
  // bytes.
  size_t size = kHeaderSize + 4 * 4 + kCrcSize;
  for (const auto* m : {&PlaneColorDictionary, &PlaneTextureDictionary})
    for (const auto& [key, list] : *m) size += 8 + 4 * list.size();
  size += 8 * (LastColorDictionary.size() + LastTextureDictionary.size());

  std::vector<uint8_t> out;
  out.reserve(size);
  for (uint8_t b : kMagic) out.push_back(b);
  Writer w(out);
  w.U16(kVersion);
  WriteLists(w, PlaneColorDictionary);
  WriteLists(w, PlaneTextureDictionary);
  WriteValues(w, LastColorDictionary);
  WriteValues(w, LastTextureDictionary);
  // The checksum is computed before its own four bytes are appended, so it covers exactly what
  // precedes it.
  w.U32(Crc32(out));
  return out;
}

std::optional<DictList> DictList::Decode(std::span<const uint8_t> bytes, std::string_view* error) {
  auto fail = [error](const char* why) -> std::optional<DictList> {
    if (error) *error = why;
    return std::nullopt;
  };
  // This length check is what lets the magic comparison, the Skip and the version read below go
  // ahead without testing for a short input.
  if (bytes.size() < kHeaderSize + kCrcSize) return fail("too short");
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return fail("not a save record");

  // The body is parsed before the checksum is compared so that every
  // structural check is exercised (and fuzzed) on its own; it cannot
  // allocate more than the counts the bytes can hold.
  std::span<const uint8_t> body = bytes.first(bytes.size() - kCrcSize);
  Reader r(body);
  r.Skip(kMagic.size());
  uint16_t version;
  r.U16(version);
  if (version != kVersion) return fail("unknown version");

  DictList list;
  if (const char* e = ReadLists(r, list.PlaneColorDictionary)) return fail(e);
  if (const char* e = ReadLists(r, list.PlaneTextureDictionary)) return fail(e);
  if (const char* e = ReadValues(r, list.LastColorDictionary)) return fail(e);
  if (const char* e = ReadValues(r, list.LastTextureDictionary)) return fail(e);
  if (r.Left() != 0) return fail("trailing bytes");

  Reader crcReader(bytes.last(kCrcSize));
  uint32_t crc;
  crcReader.U32(crc);
  if (crc != Crc32(body)) return fail("checksum mismatch");
  return list;
}

}  // namespace game
