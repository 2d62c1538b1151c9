#include "game/replay/ReplayCommands.h"

#include <string_view>

#include "engine/Reflect.h"
#include "engine/World.h"
#include "game/replay/DailyTower.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/SessionHost.h"

namespace game {
namespace {

// A plain file name: the data folder is the only place replays are written.
bool PlainName(const std::string& name) {
  // "." and ".." name folders, not files, and the length limit counts bytes, not characters.
  if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
  // Without the cast, a signed char would put bytes from 0x80 up below 0x20 and refuse UTF-8
  // names.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// The data folder also holds the settings store, the save files and the
// game-services records: a replay's name ends in ".replay", so it can be none
// of them, and the best run's file is the recorder's own.
constexpr std::string_view kReplaySuffix = ".replay";
bool ReplayName(const std::string& name) {
  return name.size() > kReplaySuffix.size() && name.ends_with(kReplaySuffix) &&
         name != ReplayRecorder::kBestRunFile;
}

}  // namespace

bool RegisterReplayCommands(engine::Console& console) {
  engine::Console* c = &console;
  return console.AddCommand(
             "replay",
             [c](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
               ReplayRecorder* rec = ReplayRecorder::instance;
               if (args.size() == 1 && args[0] == "status") {
                 engine::Json j;
                 j["recording"] = rec && rec->Recording;
                 j["playing"] = rec && rec->Playing;
                 const std::optional<ReplayFile> f = rec ? rec->Snapshot() : std::nullopt;
                 j["inputs"] = f ? f->events.size() : 0;
                 j["frame"] = c->GetWorld().time.frameCount;
                 j["best"] = rec ? rec->BestRunScore : -1;
                 // A playback also says why it stopped ("" while it matches).
                 if (rec && rec->Playing) j["failure"] = rec->PlaybackFailure();
                 out << engine::Json{{"replay", j}}.dump() << '\n';
                 return "";
               }
               if (args.size() == 2 && args[0] == "save") {
                 if (!PlainName(args[1])) return "replay save: NAME must be a plain file name";
                 if (!ReplayName(args[1]))
                   return std::string("replay save: NAME must end in .replay and not be ") +
                          ReplayRecorder::kBestRunFile + ", the game's own";
                 if (!rec) return "replay save: the scene has no replay recorder";
                 // Into the player's own folder even from a daily session, whose
                 // other writes stay in memory: the file was asked for by name.
                 const SessionHost* host = SessionHost::instance;
                 const std::string error =
                     host ? rec->Save(host->Home().dataFolder + "/" + args[1], host->Home().files)
                          : rec->Save(c->GetWorld().services.dataFolder + "/" + args[1]);
                 return error.empty() ? "" : "replay save: " + error;
               }
               if (args.size() == 1 && args[0] == "watch") {
                 if (!SessionHost::instance)
                   return "replay watch: this front end has one session only";
                 if (!rec || rec->BestRunScore < 0) return "replay watch: no run is kept yet";
                 SessionHost::Request(SessionKind::Watch);
                 return "";
               }
               return "usage: replay save NAME | replay status | replay watch";
             }) &&
         console.AddCommand(
             "daily",
             [](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
               if (args.size() == 1 && args[0] == "status") {
                 const DailyTower* d = DailyTower::instance;
                 engine::Json j;
                 j["daily"] = d && d->Daily();
                 j["day"] = d && d->Daily() ? engine::Json(DailyDate(d->Day)) : engine::Json(nullptr);
                 j["best"] = d ? d->DailyBest : 0;
                 out << engine::Json{{"daily", j}}.dump() << '\n';
                 return "";
               }
               if (!args.empty()) return "usage: daily | daily status";
               if (!SessionHost::instance) return "daily: this front end has one session only";
               SessionHost::Request(SessionKind::Daily);
               return "";
             });
}

}  // namespace game
