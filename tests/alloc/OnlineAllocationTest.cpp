// The shared boards cost the frame nothing once warm: with a server set and
// nothing to send, the client's once-a-frame pick-up over the real libcurl
// transport allocates nothing, and neither does the leaderboard left open on
// a shared tab after its answer came (it refills only when the board changes).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"
#include "game/services/ScoreClient.h"
#include "platform/common/CurlHttp.h"
#include "support/AllocCounter.h"
#include "support/ScriptedHttp.h"
#include "support/TestDoubles.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct OnlineScene {
  engine::MemorySettingsStore store;
  engine::FixedClock clock;
  std::unique_ptr<game::ScoreClient> client;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

  explicit OnlineScene(engine::HttpTransport& http) {
    engine::Log::SetEcho(false);
    engine::Random::Seed(5);
    // No folder: the identity lives in memory for the test.
    client = std::make_unique<game::ScoreClient>(game::ScoreClient::Setup{
        .server = "http://127.0.0.1:9", .clock = &clock, .transport = &http});
    client->KeepDisplayName();
    world->services.settings = &store;
    world->services.clock = &clock;
    world->services.online = client.get();
    std::string error;
    const auto config = game::LoadConfig(game::DefaultConfigPath(), error);
    EXPECT_TRUE(config) << error;
    if (config) game::BuildScene(*world, *config);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) world->Tick(kFrame);
  }
  void Tap(const char* name) {
    engine::GameObject* o = world->Find(name);
    ASSERT_NE(o, nullptr) << name;
    world->GetInput().QueueTap(o->Id());
    Tick(2);
  }
};

TEST(OnlineAllocation, TheMenuWithAServerSetAllocatesNothing) {
  platform::CurlHttp http;
  OnlineScene s(http);
  s.Tick(600);
  const long before = alloc::Allocations();
  s.Tick(10'000);
  EXPECT_EQ(alloc::Allocations() - before, 0);
}

TEST(OnlineAllocation, ASharedBoardLeftOnScreenAllocatesNothing) {
  for (const char* tab : {"EveryoneButton", "TodaysTowerButton"}) {
    support::ScriptedHttp http;
    OnlineScene s(http);
    s.Tick(60);
    s.Tap("LeaderboardButton");
    s.Tap(tab);
    ASSERT_EQ(http.started.size(), 1u);
    http.Answer(200, R"({"entries": [{"rank": 1, "name": "Ada", "score": 9}]})");
    s.Tick(600);
    ASSERT_NE(s.world->Find("LeaderboardRow0"), nullptr) << tab << ": the board is on screen";
    const long before = alloc::Allocations();
    s.Tick(10'000);
    EXPECT_EQ(alloc::Allocations() - before, 0) << tab;
  }
}

}  // namespace
