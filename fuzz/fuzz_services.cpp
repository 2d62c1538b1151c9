// Arbitrary text as the game-services records file. The reader must never
// crash, must say why it refused, and whatever it accepts must be exactly the
// text the writer produces for the records it read.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/FileGameServices.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_services: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto records = engine::FileGameServices::Parse(text, why);
  if (!records) {
    Check(!why.empty(), "a refusal without a reason");
    return 0;
  }
  Check(engine::FileGameServices::Serialize(*records) == text, "accepted text does not re-encode");
  for (const auto& a : records->Unlocked())
    Check(engine::GameServicesLimits::ValidId(a.id), "accepted a malformed id");
  return 0;
}
