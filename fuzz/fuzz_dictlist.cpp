// Arbitrary bytes as a save file. The reader must never crash or allocate
// beyond what the bytes can hold (ASan's allocation limit catches that), and a
// record it accepts must re-encode to the very same bytes and read back equal.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/shop/DictList.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_dictlist: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  std::string_view why;
  std::optional<game::DictList> record = game::DictList::Decode(bytes, &why);
  if (!record) {
    Check(!why.empty(), "rejected without a reason");
    return 0;
  }
  std::vector<uint8_t> again = record->Encode();
  Check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
        "accepted bytes that do not re-encode to themselves");
  std::optional<game::DictList> back = game::DictList::Decode(again);
  Check(back.has_value(), "own encoding rejected");
  Check(*back == *record, "record changed across a round trip");
  return 0;
}
