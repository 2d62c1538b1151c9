/*
 * Settles which score server the launch itself asks for, builds the client around it, and wraps
 * this as a callback that hands the finished client to its caller. The option comes before the
 * environment variable.
 */
#include "app/Online.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "game/config/OnlineConfig.h"
#include "platform/common/OsFileStore.h"
#include "platform/common/SystemRandom.h"

namespace app {

void StartOnline(const Options& options, const Startup& startup, const engine::Clock* clock,
                 Online& out) {
  std::optional<std::string> launch = options.scoreServer;
  if (!launch) {
    if (const char* env = std::getenv("SKYFOLD_SCORE_SERVER")) {
      if (game::ScoreClient::ValidServer(env))
        launch = env;
      else
        engine::Log::Error("scoreboard: SKYFOLD_SCORE_SERVER is not an http or https address; ignored");
    }
  }
  // Null means the launch named no server; a pointer to an empty string still counts as the
  // launch's choice.
  out.client = std::make_unique<game::ScoreClient>(game::ScoreClient::Setup{
      .server = game::ChooseScoreServer(startup.config.raw, startup.store.get(),
                                        launch ? &*launch : nullptr),
      .files = &platform::OsFileStore::Shared(),
      .folder = startup.folder,
      .clock = clock,
      .transport = &out.http,
      .randomBytes = &platform::SystemRandomBytes,
  });
  if (!out.client->Server().empty())
    engine::Log::Line("scoreboard: runs go to " + out.client->Server());
}

std::function<std::unique_ptr<game::ScoreClient>(const engine::Clock* clock)> OnlineFactory(
    const Options& options, const Startup& startup, Online& out) {
  return [&options, &startup, &out](const engine::Clock* clock) {
    StartOnline(options, startup, clock, out);
    // The move leaves out.client null, while out.http stays behind and still serves the client.
    return std::move(out.client);
  };
}

}  // namespace app
