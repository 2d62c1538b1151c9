#pragma once
// The shared boards' client of a native front end: HTTP on a thread of its
// own, the queue and the player's id in the data folder, and the server the
// launch chose (--score-server, else $SKYFOLD_SCORE_SERVER, else the
// "ScoreServer" setting, else the configuration's "scoreServer").

#include <functional>
#include <memory>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/Services.h"
#include "game/services/ScoreClient.h"
#include "platform/common/CurlHttp.h"

namespace app {

struct Online {
  // Declare before the world; the transport outlives the client.
  platform::CurlHttp http;
  std::unique_ptr<game::ScoreClient> client;
};

// Makes the client; clock times its retries and must outlive it.
void StartOnline(const Options& options, const Startup& startup, const engine::Clock* clock,
                 Online& out);
// StartOnline as the runner calls it (Devices::online), on the runner's clock;
// options, startup and out must outlive the call.
std::function<std::unique_ptr<game::ScoreClient>(const engine::Clock* clock)> OnlineFactory(
    const Options& options, const Startup& startup, Online& out);

}  // namespace app
