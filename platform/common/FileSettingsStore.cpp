/*
 * Holds typed settings in a map and saves them as one text file. Open loads and checks the file,
 * the getters read the map, and the setters change it and mark it dirty, so nothing reaches the
 * disk until Save or the destructor. A running byte count follows each change and lets Set refuse
 * an entry before the file outgrows what Load accepts. That count rests on EntryBytes agreeing
 * with Serialize, and Parse must accept whatever Serialize writes, so these three change together.
 */
#include "platform/common/FileSettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/Log.h"
#include "platform/common/Files.h"

namespace platform {
namespace {

constexpr std::string_view kMagic = "skyfold-settings 1\n";

// Reads the file's text front to back; every step either takes exactly what
// it expects or fails, so a damaged file is never half believed.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  size_t Pos() const { return pos_; }

  // Moves on only when the character matches; on failure the position stays where it was.
  bool Char(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool Any(char& c) {
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
  }
  // A length: plain digits, no sign, no more than what is left of the text.
  bool Length(size_t& n) {
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    if (begin == end || *begin < '0' || *begin > '9') return false;
    auto [next, ec] = std::from_chars(begin, end, n);
    // A number too big for size_t fails through ec; one that fits but exceeds the remaining text
    // fails the comparison, so a damaged length is caught before anything is cut out.
    if (ec != std::errc() || n > text_.size() - pos_) return false;
    pos_ += size_t(next - begin);
    return true;
  }
  bool Bytes(size_t n, std::string_view& out) {
    // Compared by subtraction because pos_ + n could wrap for a huge n; pos_ never passes the end,
    // so the subtraction cannot.
    if (n > text_.size() - pos_) return false;
    out = text_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  // The text up to the next newline (which stays unread).
  std::string_view Field() {
    // Only for numbers, which hold no newline. Without a newline the rest of the text is returned,
    // and Parse then fails on the missing line end.
    size_t eol = text_.find('\n', pos_);
    if (eol == std::string_view::npos) eol = text_.size();
    std::string_view f = text_.substr(pos_, eol - pos_);
    pos_ = eol;
    return f;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The whole field must be used up: "12x" stops at the x and fails, as does 2147483648 for an
// int32_t, which is out of range.
template <class T>
bool ParseWhole(std::string_view field, T& value, int base) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [next, ec] = std::from_chars(field.data(), end, value, base);
  return ec == std::errc() && next == end;
}

// The decimal length of n: 250 goes to 25 and then 2, giving 3. Zero counts as one digit, as it is
// written.
size_t Digits(size_t n) {
  size_t d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

}  // namespace

size_t FileSettingsStore::EntryBytes(std::string_view key, const engine::SettingValue& value) {
  // As Serialize writes it: "k <length> <key> <value>\n".
  size_t n = 2 + Digits(key.size()) + 1 + key.size() + 1 + 1;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    // The longest int, -2147483648, takes 11 characters.
    char number[16];
    n += size_t(std::to_chars(number, number + sizeof number, *i).ptr - number);
  } else if (std::holds_alternative<float>(value)) {
    n += 8;
  } else {
    const size_t length = std::get<std::string>(value).size();
    n += Digits(length) + 1 + length;
  }
  return n;
}

std::unique_ptr<FileSettingsStore> FileSettingsStore::Open(std::string path) {
  std::unique_ptr<FileSettingsStore> store(new FileSettingsStore(std::move(path)));
  store->Load();
  return store;
}

FileSettingsStore::~FileSettingsStore() {
  Save();
}

void FileSettingsStore::Load() {
  values_.clear();
  dirty_ = false;
  // An empty store still writes the magic line, so the count starts there. The early returns below
  // leave an empty map with this matching count.
  bytes_ = kMagic.size();
  std::string why;
  if (std::optional<std::vector<uint8_t>> bytes = ReadFileLimited(path_, kMaxFileSize)) {
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (std::optional<Values> values = Parse(text, why)) {
      values_ = std::move(*values);
      bytes_ = text.size();
      return;
    }
  } else if (!PathExists(path_)) {
    return;  // the first start: nothing saved yet
  } else {
    why = "it cannot be read";  // ReadFileLimited said why on the log
  }

  // The damaged file gets a name not yet in use, so earlier damaged copies are not overwritten.
  const std::string broken = BrokenName(path_);
  if (std::rename(path_.c_str(), broken.c_str()) != 0) {
    engine::Log::Error("settings store " + path_ + " is damaged (" + why +
                       ") and could not be moved aside (" + std::strerror(errno) +
                       "); starting empty");
    return;
  }
  engine::Log::Error("settings store " + path_ + " is damaged (" + why + "); kept it as " + broken +
                     " and started an empty store");
}

void FileSettingsStore::Serialize(const Values& values, std::string& out) {
  // assign keeps the string's capacity, which is what makes reusing the buffer across saves
  // worthwhile.
  out.assign(kMagic);
  char number[32];
  auto put = [&out, &number](auto value, int base) {
    auto [end, ec] = std::to_chars(number, number + sizeof number, value, base);
    (void)ec;  // 32 characters hold any of these
    out.append(number, end);
  };
  for (const auto& [key, value] : values) {
    // The letter is picked by the variant's index, so its alternatives must stay in the order int,
    // float, string.
    out += "ifs"[value.index()];
    out += ' ';
    put(key.size(), 10);
    out += ' ';
    out += key;
    out += ' ';
    if (const auto* i = std::get_if<int32_t>(&value)) {
      put(*i, 10);
    } else if (const auto* f = std::get_if<float>(&value)) {
      uint32_t bits;
      // Copies the bits instead of converting the number: 1.0f is written as 3f800000, with no
      // rounding through decimal text.
      std::memcpy(&bits, f, sizeof bits);
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", unsigned(bits));
      out.append(hex, 8);
    } else {
      const std::string& s = std::get<std::string>(value);
      put(s.size(), 10);
      out += ' ';
      out += s;
    }
    out += '\n';
  }
}

std::optional<FileSettingsStore::Values> FileSettingsStore::Parse(std::string_view text,
                                                                  std::string& why) {
  if (text.substr(0, kMagic.size()) != kMagic) {
    why = "it does not start with \"skyfold-settings 1\"";
    return std::nullopt;
  }
  Reader in(text.substr(kMagic.size()));
  Values values;
  // Entries are counted, not lines, because a key or string may itself contain newlines.
  for (int entry = 1; !in.AtEnd(); ++entry) {
    auto bad = [&why, entry](const char* what) {
      why = "entry " + std::to_string(entry) + ": " + what;
      return std::nullopt;
    };
    char kind = 0;
    size_t keyLength = 0;
    std::string_view key;
    if (!in.Any(kind) || (kind != 'i' && kind != 'f' && kind != 's')) return bad("unknown kind");
    if (!in.Char(' ') || !in.Length(keyLength) || !in.Char(' ') || !in.Bytes(keyLength, key) ||
        !in.Char(' '))
      return bad("malformed key");
    // Serialize writes from a map, so a repeated key cannot come from it.
    if (values.find(key) != values.end()) return bad("the key appears twice");

    engine::SettingValue value;
    if (kind == 'i') {
      int32_t i = 0;
      if (!ParseWhole(in.Field(), i, 10)) return bad("not a 32-bit int");
      value = i;
    } else if (kind == 'f') {
      const std::string_view field = in.Field();
      uint32_t bits = 0;
      // The size is tested separately because from_chars would also take a shorter number such as
      // 3f8.
      if (field.size() != 8 || !ParseWhole(field, bits, 16)) return bad("not 8 hex digits");
      float f;
      std::memcpy(&f, &bits, sizeof f);
      value = f;
    } else {
      size_t length = 0;
      std::string_view s;
      // The stored length decides where the string ends: in "s 1 k 3 a b" the value is "a b", and
      // a blank or newline inside it is ordinary data.
      if (!in.Length(length) || !in.Char(' ') || !in.Bytes(length, s))
        return bad("malformed string");
      value = std::string(s);
    }
    if (!in.Char('\n')) return bad("no line end after the value");
    values.emplace(std::string(key), std::move(value));
  }
  return values;
}

bool FileSettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

// A key stored with another type gives def, with no conversion; the other getters do the same.
int32_t FileSettingsStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float FileSettingsStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string FileSettingsStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

// The setters all come through here, so the size limit, the byte count and the dirty flag are
// handled in one place. Storing a different type under an existing key replaces the old value.
void FileSettingsStore::Set(std::string_view key, engine::SettingValue value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second.index() == value.index() && it->second == value &&
      !std::holds_alternative<float>(value))
    return;  // unchanged: no write needed (floats always count, NaN never equals itself)
  // A store the next start could not read back would be moved aside whole, so
  // the write that would make it too large is refused and the store stays as it is.
  const size_t bytes = bytes_ - (it == values_.end() ? 0 : EntryBytes(key, it->second)) + EntryBytes(key, value);
  if (bytes > kMaxFileSize) {
    engine::Log::Error("settings store " + path_ + ": " + std::string(key).substr(0, 64) +
                       " is not stored: the store would be larger than its reader takes (" +
                       std::to_string(kMaxFileSize) + " bytes)");
    return;
  }
  // Updated only after the limit check, so a refused write leaves count, map and dirty flag
  // untouched.
  bytes_ = bytes;
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  dirty_ = true;
}

void FileSettingsStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void FileSettingsStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void FileSettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void FileSettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Must come before the erase, which invalidates the iterator and the entry it measures.
  bytes_ -= EntryBytes(it->first, it->second);
  values_.erase(it);
  dirty_ = true;
}

void FileSettingsStore::DeleteAll() {
  // Clearing an empty store changes nothing, so it does not cause a write.
  if (values_.empty()) return;
  values_.clear();
  bytes_ = kMagic.size();
  dirty_ = true;
}

// The destructor calls this too, so whatever the hook uses must still be alive when the store is
// destroyed.
void FileSettingsStore::Save() {
  if (!dirty_) return;
  Serialize(values_, buffer_);
  if (!AtomicWriteFile(path_, std::string_view(buffer_))) return;  // logged; retried next time
  // Cleared before the hook runs, so a setting changed inside the hook marks the store dirty again
  // and is not lost.
  dirty_ = false;
  if (onWritten_) onWritten_();
}

}  // namespace platform
