// Arbitrary bytes as a console script, run against a small world (a canvas
// with a labelled button, an in-memory settings store). The parser and every
// built-in must never crash; each error stays within the error limit; every
// line printed is one JSON object. Asking for more than a few hundred frames
// is skipped, so one input cannot take minutes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/Console.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_console: %s\n", what);
  std::abort();
}

constexpr int64_t kMaxFrames = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::MemorySettingsStore store;
  engine::World world;
  world.services.settings = &store;
  world.BeginBuild();
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& button = world.CreateObject("PlayButton", &canvas);
  button.AddComponent<engine::Button>();
  button.AddComponent<engine::Text>().SetText("Tap to play");
  world.EndBuild();

  engine::Console console(world, 60);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::string raw, error;
  std::string_view line;
  int64_t lineNo = 0;
  while (!console.QuitRequested() && engine::Console::NextLine(in, raw, line, lineNo, error)) {
    engine::Console::TimeRequest time;
    if (console.ReadTimeRequest(line, time).empty() &&
        ((time.kind == engine::Console::TimeRequest::Kind::Frames && time.frames > kMaxFrames) ||
         (time.kind == engine::Console::TimeRequest::Kind::Seconds &&
          time.seconds * 60 > kMaxFrames)))
      continue;
    const std::string e = console.Execute(line, out);
    Check(e.size() <= engine::Console::kErrorLimit, "an error line over the limit");
  }
  std::istringstream printed(out.str());
  for (std::string l; std::getline(printed, l);) {
    const engine::Json j = engine::Json::parse(l, nullptr, false);
    Check(!j.is_discarded() && j.is_object(), "a printed line that is not one JSON object");
  }
  engine::Log::Clear();
  return 0;
}
