/*
 * Converts objects to path strings and back. Writing and lookup both count same-named siblings in
 * the order Siblings() gives, so an index keeps its meaning only while that order and those names
 * stay the same.
 */
#include "engine/ObjectPath.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {

const std::vector<GameObject*>& Siblings(const World& world, const GameObject* parent) {
  return parent ? parent->Children() : world.Roots();
}

void AppendIndex(size_t k, std::string& out) {
  // 20 digits hold the largest 64-bit value; they come out lowest first, so they are copied
  // backwards.
  char digits[20];
  int n = 0;
  do {
    digits[n++] = char('0' + k % 10);
    k /= 10;
  } while (k > 0);
  out += '[';
  while (n > 0) out += digits[--n];
  out += ']';
}

// Splits "Name[k]" into the name and k; a segment without a well-formed
// index is all name (index -1).
std::string_view SplitIndex(std::string_view segment, long& index) {
  index = -1;
  const size_t open = segment.rfind('[');
  // The npos test also keeps back() off an empty segment; the last test rejects "A[]" (1 + 2 >=
  // 3).
  if (open == std::string_view::npos || open == 0 || segment.back() != ']' || open + 2 >= segment.size())
    return segment;
  long k = 0;
  for (size_t i = open + 1; i + 1 < segment.size(); ++i) {
    const char c = segment[i];
    // Checked before multiplying, so k never exceeds 10,000,009 and fits a 32-bit long.
    if (c < '0' || c > '9' || k > 1'000'000) return segment;
    k = k * 10 + (c - '0');
  }
  index = k;
  return segment.substr(0, open);
}

}  // namespace

void AppendObjectPath(const GameObject& o, std::string& out) {
  const GameObject* parent = o.Parent();
  if (parent) {
    AppendObjectPath(*parent, out);
    out += '/';
  }
  size_t shared = 0, mine = 0;
  for (const GameObject* s : Siblings(o.GetWorld(), parent)) {
    // Counts the namesakes before o: in A, B, A the last gets mine = 1, shared = 2, hence "A[1]".
    if (s == &o) mine = shared;
    if (s->Name() == o.Name()) ++shared;
  }
  out += o.Name();
  if (shared > 1) AppendIndex(mine, out);
}

std::string ObjectPath(const GameObject& o) {
  std::string path;
  AppendObjectPath(o, path);
  return path;
}

GameObject* FindByPath(const World& world, std::string_view path) {
  const GameObject* parent = nullptr;
  GameObject* found = nullptr;
  while (true) {
    const size_t slash = path.find('/');
    long index = -1;
    const std::string_view name = SplitIndex(path.substr(0, slash), index);
    // An empty path, or a leading, doubled or trailing '/', ends here.
    if (name.empty()) return nullptr;
    found = nullptr;
    long seen = 0;
    for (GameObject* s : Siblings(world, parent)) {
      if (s->Name() != name) continue;
      if (index < 0 && found) return nullptr;  // shared, and no index to choose by
      // "A[0]" also finds an A without namesakes.
      if (index < 0 || seen == index) found = s;
      ++seen;
    }
    if (!found) return nullptr;
    if (slash == std::string_view::npos) return found;
    parent = found;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace engine
