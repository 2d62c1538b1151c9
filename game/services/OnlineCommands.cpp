/*
 * Adds one console command whose first argument picks what to do with the score client: print its
 * state, change server or name, fetch or print a board, retry, or wait for answers. Results are
 * printed through `out` as one line of JSON, while the returned string is empty on success and
 * otherwise says what was wrong.
 */
#include "game/services/OnlineCommands.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Reflect.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/services/ScoreClient.h"

namespace game {

namespace {

const char* StateName(engine::OnlineBoardState s) {
  switch (s) {
    case engine::OnlineBoardState::Off: return "off";
    case engine::OnlineBoardState::Idle: return "idle";
    case engine::OnlineBoardState::Loading: return "loading";
    case engine::OnlineBoardState::Ready: return "ready";
    case engine::OnlineBoardState::Offline: return "offline";
  }
  return "off";
}

engine::Json Entries(const std::vector<engine::OnlineEntry>& entries) {
  engine::Json list = engine::Json::array();
  for (const engine::OnlineEntry& e : entries)
    list.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"me", e.me}});
  return list;
}

void Print(engine::ConsoleOut& out, const engine::Json& j) {
  // The `replace` handler swaps invalid UTF-8 for a replacement character; the default handler
  // would throw on a stray byte in a name or an address.
  out << j.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  out.flush();
}

}  // namespace

bool RegisterOnlineCommands(engine::Console& console, ScoreClient& client) {
  engine::Console* c = &console;
  return console.AddCommand(
      "online",
      [c, &client](const std::vector<std::string>& args, engine::ConsoleOut& out) -> std::string {
        static constexpr char kUsage[] =
            "usage: online | online server URL|off | online name NAME | online fetch BOARD | "
            "online board BOARD | online retry | online settle [SECONDS]";
        if (args.empty()) {
          engine::Json queued = engine::Json::array();
          for (const ScoreClient::Queued& q : client.Queue())
            queued.push_back({{"board", q.board}, {"score", q.score}, {"attempts", q.attempts}});
          const engine::Clock* clock = c->GetWorld().services.clock;
          const int64_t now = clock ? clock->NowUtcMs() : 0;
          engine::Json j;
          j["server"] = client.Server();
          j["player"] = client.PlayerId();
          j["name"] = client.DisplayName();
          j["nameChosen"] = client.NameChosen();
          j["queued"] = std::move(queued);
          j["sending"] = client.Sending();
          // What is left of the wait, never negative: a next attempt at 8000 with the clock at
          // 5000 gives 3000, and a next attempt of 0 gives 0.
          j["retryInMs"] = client.NextAttemptMs() > now ? client.NextAttemptMs() - now : 0;
          j["last"] = client.LastResult();
          j["rank"] = client.LastRank("alltime");
          Print(out, {{"online", j}});
          return "";
        }
        const std::string& verb = args[0];
        if (verb == "server" && args.size() == 2) {
          const std::string url = args[1] == "off" ? std::string() : args[1];
          std::string clean = url;
          while (!clean.empty() && clean.back() == '/') clean.pop_back();
          // Checked before SetServer, which would answer a bad address by turning the boards off;
          // here the current server stays. The slashes are stripped first so that the stored
          // setting is the same text the client uses.
          if (!ScoreClient::ValidServer(clean))
            return "online server: URL must be an http or https address with a host, or off";
          client.SetServer(clean);
          if (engine::SettingsStore* store = c->GetWorld().services.settings) {
            store->SetString(ScoreClient::kServerSetting, clean);
            store->Save();
          }
          return "";
        }
        if (verb == "name" && args.size() >= 2) {
          std::string name = args[1];
          // The console has split the name at its blanks, so `online name Sky Fox` arrives as two
          // words and is joined again to "Sky Fox".
          for (size_t i = 2; i < args.size(); ++i) name += " " + args[i];
          if (!client.SetDisplayName(name))
            return "online name: nothing of that name can be shown (letters, digits, blanks, - _ .)";
          return "";
        }
        if ((verb == "fetch" || verb == "board") && args.size() == 2) {
          if (client.Server().empty()) return "online " + verb + ": no score server is set";
          if (!ScoreClient::ValidBoard(args[1]))
            return "online " + verb + ": BOARD is alltime or daily-YYYY-MM-DD";
          if (verb == "fetch") {
            client.Fetch(args[1]);
            return "";
          }
          // Only reads what is already held and sends nothing; `online fetch` has to come first
          // for the entries to be filled.
          const engine::OnlineBoard& b = client.Board(args[1]);
          Print(out, {{"board",
                       {{"name", args[1]},
                        {"state", StateName(b.state)},
                        {"top", Entries(b.top)},
                        {"around", Entries(b.around)}}}});
          return "";
        }
        if (verb == "retry" && args.size() == 1) {
          client.RetryNow();
          return "";
        }
        if (verb == "settle" && args.size() <= 2) {
#ifdef __EMSCRIPTEN__
          return "online settle: the browser's answers arrive between frames; wait for frames instead";
#else
          double seconds = 10;
          if (args.size() == 2) {
            char* end = nullptr;
            seconds = std::strtod(args[1].c_str(), &end);
            // Rejects text with no number in it, text left over after the number ("5x"), and "nan"
            // or "inf", which strtod accepts.
            if (end == args[1].c_str() || *end || !std::isfinite(seconds) || seconds < 0 ||
                seconds > 600)
              return "online settle: SECONDS is a number from 0 to 600";
          }
          const auto until = std::chrono::steady_clock::now() +
                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(seconds));
          // Answers are taken in only by Pump, so the wait calls it itself. The first call also
          // starts a run that is due before Idle is asked.
          client.Pump();
          while (!client.Idle() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            client.Pump();
          }
          if (!client.Idle()) return "online settle: requests still on their way after the wait";
          return "";
#endif
        }
        return kUsage;
      });
}

}  // namespace game
