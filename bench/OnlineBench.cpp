// What the shared boards add to a frame: the client's once-a-frame pick-up
// with a server set and nothing on its way, over the real libcurl transport
// (a lock and two looks); and the whole scene's menu frame with that client
// beside the one without (BM_MenuFrame* differ only in the client).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/services/ScoreClient.h"
#include "platform/common/CurlHttp.h"
#include "tests/support/TestDoubles.h"

namespace {

std::unique_ptr<game::ScoreClient> IdleClient(engine::HttpTransport& http, const engine::Clock& clock) {
  return std::make_unique<game::ScoreClient>(
      game::ScoreClient::Setup{.server = "http://127.0.0.1:9", .clock = &clock, .transport = &http});
}

void BM_ScoreClientPumpIdle(benchmark::State& state) {
  platform::CurlHttp http;
  engine::FixedClock clock;
  auto client = IdleClient(http, clock);
  for (auto _ : state) client->Pump();
}
BENCHMARK(BM_ScoreClientPumpIdle);

void MenuFrame(benchmark::State& state, bool online) {
  engine::Log::SetEcho(false);
  engine::Random::Seed(5);
  platform::CurlHttp http;
  engine::FixedClock clock;
  auto client = IdleClient(http, clock);
  engine::MemorySettingsStore store;
  auto world = std::make_unique<engine::World>();
  world->services.settings = &store;
  world->services.clock = &clock;
  if (online) world->services.online = client.get();
  std::string error;
  const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    state.SkipWithError(error.c_str());
    return;
  }
  game::BuildScene(*world, *config);
  for (int i = 0; i < 600; ++i) world->Tick(1.0f / 60);
  for (auto _ : state) world->Tick(1.0f / 60);
}
void BM_MenuFrameWithoutServer(benchmark::State& state) { MenuFrame(state, false); }
void BM_MenuFrameWithServer(benchmark::State& state) { MenuFrame(state, true); }
BENCHMARK(BM_MenuFrameWithoutServer);
BENCHMARK(BM_MenuFrameWithServer);

}  // namespace
