// The sounds and pulses that answer the player allocate nothing once warm,
// heard through the taps every front end puts before its devices: the run's
// music, the clicks of the sound switch, and the pulses of crystals, boosts
// and stage-ups in busy play.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../bench/GameScene.h"
#include "engine/AudioTap.h"
#include "engine/HapticsTap.h"
#include "engine/Physics.h"
#include "game/core/GameManager.h"
#include "game/feel/RunHud.h"
#include "support/AllocCounter.h"

namespace {

TEST(SoundAndTouchAllocation, ClicksMusicAndPulsesInPlayAllocateNothing) {
  engine::AudioTap sounds;
  engine::HapticsTap haptics;
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  g.world->services.audio = &sounds;
  g.world->services.haptics = &haptics;
  auto tapTwice = [&g](const char* name) {
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* o = g.world->Find(name);
      ASSERT_NE(o, nullptr) << name;
      g.world->GetInput().QueueTap(o->Id());
      g.Tick();
    }
  };
  tapTwice("AudioButton");  // warm: each sound once
  ASSERT_TRUE(g.StartPlay());
  for (int i = 0; i < 600; ++i) g.DriveBusyPlay();
  const size_t pulsesBefore = haptics.Size();

  const long before = alloc::Allocations();
  for (int i = 0; i < 3000; ++i) g.DriveBusyPlay();
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_TRUE(g.refs.gameManager->StartGame);
  EXPECT_GT(haptics.Size(), pulsesBefore) << "the busy play pulsed";
}

// The plane sinking into the bottom warning (glow, arrow, blips, its pulse)
// while breaks pop the score, the plus text and a climbing multiplier.
TEST(SoundAndTouchAllocation, TheBottomWarningAndTheScoresPopsAllocateNothing) {
  engine::AudioTap sounds;
  engine::HapticsTap haptics;
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  g.world->services.audio = &sounds;
  g.world->services.haptics = &haptics;
  game::GameManager& gm = *g.refs.gameManager;
  auto* hud = g.world->FindComponent<game::RunHud>();
  ASSERT_NE(hud, nullptr);
  g.world->GetInput().QueueTap(g.refs.playButton->Object().Id());
  g.Tick();
  engine::GameObject& plane = *g.refs.player;
  auto sink = [&](int frames) {
    // Back where runs start, then left to fall towards the bottom of the view.
    plane.SetLocalPosition(engine::Vec3(0));
    if (auto* body = plane.GetComponent<engine::Rigidbody>()) body->velocity = engine::Vec3(0);
    float deepest = 0;
    for (int i = 0; i < frames && !gm.Dead; ++i) {
      if (i % 20 == 0) {
        gm.Streak();
        gm.Score += 1;
      }
      g.Tick();
      deepest = std::max(deepest, hud->Warning);
    }
    return deepest;
  };
  ASSERT_GT(sink(150), 0.3f) << "warm: the warning once";
  gm.ScoreTierCounter = 0;
  gm.ScoreMultiplier = 1;
  const size_t playsBefore = sounds.Size();
  const long before = alloc::Allocations();
  const float deepest = sink(150);
  EXPECT_EQ(alloc::Allocations() - before, 0);
  ASSERT_FALSE(gm.Dead);
  EXPECT_GT(deepest, 0.3f);
  EXPECT_GT(sounds.Size(), playsBefore) << "the warning blipped";
}

TEST(SoundAndTouchAllocation, ButtonClicksAllocateNothing) {
  engine::AudioTap sounds;
  bench::GameScene g;
  ASSERT_TRUE(g.ok);
  g.world->services.audio = &sounds;
  auto tap = [&g](const char* name) {
    engine::GameObject* o = g.world->Find(name);
    ASSERT_NE(o, nullptr) << name;
    g.world->GetInput().QueueTap(o->Id());
    g.Tick();
  };
  tap("AudioButton");
  tap("AudioButton");
  const size_t playsBefore = sounds.Size();
  const long before = alloc::Allocations();
  for (int i = 0; i < 20; ++i) tap("AudioButton");
  EXPECT_EQ(alloc::Allocations() - before, 0);
  EXPECT_EQ(sounds.Size(), playsBefore + 20) << "every tap clicked";
}

}  // namespace
