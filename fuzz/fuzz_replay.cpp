// Arbitrary bytes as a replay file. The reader must never crash nor take more
// than the file's own size in memory, must give a reason for every refusal,
// and whatever it accepts must write back to exactly the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_replay: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<game::ReplayFile> f = game::ReplayFile::Decode({data, size}, error);
  if (!f) {
    Check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  const std::vector<uint8_t> again = f->Encode();
  Check(again == std::vector<uint8_t>(data, data + size), "an accepted file writes back differently");
  return 0;
}
