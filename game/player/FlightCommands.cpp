#include "game/player/FlightCommands.h"

#include <charconv>

#include "engine/World.h"
#include "game/player/Autopilot.h"

namespace game {

namespace {

constexpr const char* kAutopilotObject = "Autopilot";

// A tap longer than this is a typo, not a touch (about three hours at 60 fps).
constexpr long long kMaxTouchFrames = 1'000'000;

}  // namespace

bool RegisterFlightCommands(engine::Console& console) {
  engine::Console* c = &console;
  const bool autopilot = console.AddCommand(
      "autopilot", [c](const std::vector<std::string>& args, engine::ConsoleOut&) -> std::string {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
          return "usage: autopilot on|off";
        engine::World& world = c->GetWorld();
        engine::GameObject* o = world.Find(kAutopilotObject);
        if (!o && args[0] == "off") return "";
        // Made on first use, so a scene never carries the pilot.
        if (!o) o = &world.CreateObject(kAutopilotObject);
        Autopilot* pilot = o->GetComponent<Autopilot>();
        if (!pilot) pilot = &o->AddComponent<Autopilot>();
        pilot->SetEnabled(args[0] == "on");
        return "";
      });
  return autopilot &&
         console.AddCommand(
             "touch",
             [c](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
               long long frames = -1;
               if (args.size() == 1) {
                 const std::string& s = args[0];
                 const auto r = std::from_chars(s.data(), s.data() + s.size(), frames);
                 if (r.ec != std::errc() || r.ptr != s.data() + s.size()) frames = -1;
               }
               if (frames < 0 || frames > kMaxTouchFrames)
                 return "usage: touch N (N frames held, 0 to " + std::to_string(kMaxTouchFrames) +
                        ")";
               // Through the built-ins, so a touch is exactly what a script would spell out.
               if (std::string e = c->Execute("press", out); !e.empty()) return e;
               c->RunFrames(frames);
               return c->Execute("release", out);
             });
}

}  // namespace game
