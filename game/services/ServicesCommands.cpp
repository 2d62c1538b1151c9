/*
 * Adds one console command that prints the state of the game services as a single line of JSON.
 * Running it takes the waiting reports out of the tap, so a second run lists only what arrived in
 * between, while the unlocked list and the best score are read afresh each time. The command keeps
 * a reference to the tap, not a copy.
 */
#include "game/services/ServicesCommands.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "game/services/GameServiceIds.h"

namespace game {

namespace {

// The constant's name where the identifier is one of ours, else the identifier.
std::string NameFor(const std::string& id) {
  const std::string_view name = GameServiceIds::NameOf(id);
  return name.empty() ? id : std::string(name);
}

// Whole values print as integers, so 120.0 becomes 120 and 0.5 stays 0.5. The bound lies just
// under 2^53, below which a double holds every whole number exactly.
engine::Json Number(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
    return engine::Json(int64_t(v));
  return engine::Json(v);
}

}  // namespace

bool RegisterServicesCommands(engine::Console& console, engine::GameServicesTap& tap) {
  return console.AddCommand(
      "services",
      [&tap](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
        if (!args.empty()) return "usage: services";
        std::vector<engine::GameServicesTap::Entry> entries;
        if (const size_t dropped = tap.Take(entries))
          engine::Log::Line("services: " + std::to_string(dropped) + " older reports were dropped");
        engine::Json reported = engine::Json::array();
        for (const auto& e : entries)
          reported.push_back(engine::Json::array(
              {e.kind == engine::GameServicesTap::Kind::Score ? "score" : "achievement",
               NameFor(e.id), Number(e.value)}));
        engine::Json unlocked = engine::Json::array();
        for (const engine::AchievementRecord& a : tap.Unlocked()) unlocked.push_back(NameFor(a.id));
        const std::vector<engine::ScoreRecord> scores =
            tap.Scores(GameServiceIds::leaderboard_score_leaderboard);
        engine::Json j = engine::Json::object();
        j["services"]["signedIn"] = tap.SignedIn();
        j["services"]["reported"] = std::move(reported);
        j["services"]["unlocked"] = std::move(unlocked);
        j["services"]["best"] = scores.empty() ? int64_t(0) : scores.front().score;
        // The replace handler swaps invalid UTF-8 in an identifier for a substitute character,
        // where the default handler would throw.
        out << j.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
        out.flush();
        return {};
      });
}

}  // namespace game
