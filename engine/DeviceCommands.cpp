/*
 * Registers three console commands that report device activity, each printing one JSON object on a
 * line. Two drain the recording taps they hold by reference, and the third reads the mixer of the
 * console's world at the moment it runs. Any argument gets a usage text back before a tap is
 * touched, so a mistyped command loses no recording.
 */
#include "engine/DeviceCommands.h"

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioTap.h"
#include "engine/Console.h"
#include "engine/HapticsTap.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

namespace {

void PrintLine(ConsoleOut& out, const Json& line) {
  // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8 in a
  // name where the default would throw.
  out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out.flush();
}

// A dropped recording is worth a line: the list printed is not the whole story.
void ReportDropped(size_t dropped, const char* what) {
  if (dropped)
    Log::Line(std::to_string(dropped) + " older " + what +
              " were dropped before anyone listed them");
}

}  // namespace

bool AddDeviceCommands(Console& console, AudioTap& sounds, HapticsTap& haptics) {
  bool ok = console.AddCommand(
      "sounds", [&sounds](const std::vector<std::string>& args, ConsoleOut& out) -> std::string {
        if (!args.empty()) return "usage: sounds";
        std::vector<AudioTap::Entry> entries;
        ReportDropped(sounds.Take(entries), "sounds");
        // Starting from an explicit array makes an empty list print as [] instead of null.
        Json list = Json::array();
        for (const AudioTap::Entry& e : entries) list.push_back(Json::array({e.source, e.clip}));
        Json line = Json::object();
        line["sounds"] = std::move(list);
        PrintLine(out, line);
        return {};
      });
  // AddCommand stands left of && so that a name already taken earlier doesn't keep this command
  // from being added.
  ok = console.AddCommand(
           "haptics",
           [&haptics](const std::vector<std::string>& args, ConsoleOut& out) -> std::string {
             if (!args.empty()) return "usage: haptics";
             std::vector<int> pulses;
             ReportDropped(haptics.Take(pulses), "pulses");
             Json line = Json::object();
             line["haptics"] = pulses;
             PrintLine(out, line);
             return {};
           }) &&
       ok;
  World& world = console.GetWorld();
  ok = console.AddCommand(
           "mixer",
           [&world](const std::vector<std::string>& args, ConsoleOut& out) -> std::string {
             if (!args.empty()) return "usage: mixer";
             Json params = Json::object();
             for (const auto& [name, db] : world.Mixer().Parameters()) params[name] = FloatJson(db);
             Json line = Json::object();
             line["mixer"] = std::move(params);
             PrintLine(out, line);
             return {};
           }) &&
       ok;
  return ok;
}

}  // namespace engine
