// Arbitrary text as a stored int array. The decoder must never crash, must
// report every rejection, and whatever it accepts must be exactly the text the
// encoder writes for the array it read.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/shop/Base64.h"
#include "game/shop/PlayerPrefsX.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_intarray: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();  // the log keeps every line; do not let it grow across runs
  const std::string text(reinterpret_cast<const char*>(data), size);

  auto bytes = game::Base64::Decode(text);
  if (bytes)
    Check(game::Base64::Encode(*bytes) == text, "Base64 accepted a text it would not write");

  engine::MemorySettingsStore store;
  store.SetString("PlanesBought", text);
  std::vector<int32_t> values = game::PlayerPrefsX::GetIntArray(store, "PlanesBought");
  const bool rejected = engine::Log::HasErrors();
  if (rejected) {
    Check(values.empty(), "a rejected array was not empty");
    Check(engine::Log::All().size() == 1, "a rejection wrote more than one line");
    return 0;
  }
  Check(bytes && !bytes->empty() && (*bytes)[0] == 1 && (bytes->size() - 1) % 4 == 0,
        "an array passed that fails the marker or length check");
  Check(values.size() == (bytes->size() - 1) / 4, "wrong element count");
  Check(game::PlayerPrefsX::EncodeIntArray(values) == text, "accepted text does not re-encode");
  Check(game::PlayerPrefsX::SetIntArray(store, "PlanesBought", values), "write failed");
  Check(game::PlayerPrefsX::GetIntArray(store, "PlanesBought") == values, "no round trip");
  return 0;
}
