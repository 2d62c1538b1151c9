// Measures how the tuned flight feels, with the real components on the real
// scene and configuration, through the real touch control: the steady climb
// while holding, the sink after releasing, what a short tap does, and which
// tapping rhythm holds a height. The figures are printed for the tuning notes
// (docs/flight.md); the checks keep the tuning inside what plays well.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../player/FlightFixture.h"
#include "game/config/FlightConfig.h"

namespace game {
namespace {

struct Feel {
  float climb = 0;        // m/s, steady, holding
  float climbRise = 0;    // s to reach 90 % of it from rest
  float sink = 0;         // m/s, steady, released
  float tapRise[4] = {};  // m, from the press to the top of the hop, taps of kTaps frames
  float tapNet[4] = {};   // m, from the press to 0.5 s after the release
  float rhythm[4] = {};   // m/s on average over 10 s for the kRhythms patterns
  float fastest = 0;      // m/s, the largest vertical speed seen
  float slowest = 0;      // m/s, the most negative one
};

constexpr int kTaps[4] = {3, 6, 12, 30};
struct Rhythm {
  int held, released;  // frames
};
constexpr Rhythm kRhythms[4] = {{6, 9}, {20, 20}, {9, 6}, {4, 11}};

class FlightTuningTest : public FlightFixture {
 protected:
  engine::Rigidbody* body = nullptr;
  engine::GameObject* plane = nullptr;
  Feel feel;

  void Fly(int choice) {
    BuildFlight(choice);
    Tick();
    gm->Demo = false;
    world.GetInput().QueueTap(refs.playButton->Object().Id());
    Tick();
    plane = choice == 5 ? scene.wright : scene.player;
    body = plane->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(plane->IsLive());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Tick();
      feel.fastest = std::max(feel.fastest, body->velocity.y);
      feel.slowest = std::min(feel.slowest, body->velocity.y);
    }
  }
  void Press() { world.GetInput().QueueTouchPress(); }
  void Release() { world.GetInput().QueueTouchRelease(); }
  float Y() const { return plane->Position().y; }

  void Measure() {
    // Steady climb, and how long it takes to get there from rest.
    // Settle first, then time the rise from a fresh press.
    Press();
    Frames(240);
    feel.climb = body->velocity.y;
    Release();
    Frames(240);
    feel.sink = body->velocity.y;
    Press();
    int frames = 0;
    for (; frames < 600 && body->velocity.y < 0.9f * feel.climb; ++frames) Frames(1);
    feel.climbRise = float(frames) / 60;
    Release();
    Frames(240);

    for (int i = 0; i < 4; ++i) {
      const float y0 = Y();
      Press();
      Frames(kTaps[i]);
      Release();
      float top = Y();
      for (int f = 0; f < 30; ++f) {
        Frames(1);
        top = std::max(top, Y());
      }
      feel.tapRise[i] = top - y0;
      feel.tapNet[i] = Y() - y0;
      Frames(240);  // back to the steady sink
    }

    for (int i = 0; i < 4; ++i) {
      // One round to settle into the rhythm, then ten seconds measured.
      auto round = [&] {
        Press();
        Frames(kRhythms[i].held);
        Release();
        Frames(kRhythms[i].released);
      };
      for (int r = 0; r < 8; ++r) round();
      const float y0 = Y();
      const double t0 = Now();
      const int rounds = 600 / (kRhythms[i].held + kRhythms[i].released);
      for (int r = 0; r < rounds; ++r) round();
      feel.rhythm[i] = float((Y() - y0) / (Now() - t0));
    }
  }

  void Report(const char* name, const PlaneFlightConfig& tuning, float gravity) {
    std::printf("%s: playerSpeed %.3g, mass %.3g, drag %.3g, gravity %.3g\n", name,
                tuning.playerSpeed, tuning.mass, tuning.drag, gravity);
    std::printf("  climb %.2f m/s (90%% after %.2f s), sink %.2f m/s, seen %.2f .. %.2f m/s\n",
                feel.climb, feel.climbRise, feel.sink, feel.slowest, feel.fastest);
    for (int i = 0; i < 4; ++i)
      std::printf("  tap %2d frames: +%.2f m to the top, %+.2f m 0.5 s after the release\n",
                  kTaps[i], feel.tapRise[i], feel.tapNet[i]);
    for (int i = 0; i < 4; ++i)
      std::printf("  rhythm %d on / %d off: %+.2f m/s\n", kRhythms[i].held, kRhythms[i].released,
                  feel.rhythm[i]);
  }

  void Check(const PlaneFlightConfig& tuning, float gravity) {
    // The sums of the tuning notes hold in the running game.
    EXPECT_NEAR(feel.climb, TerminalClimbSpeed(tuning, gravity, 0.02f), 0.01f * feel.climb);
    EXPECT_NEAR(feel.sink, TerminalSinkSpeed(tuning, gravity), 0.01f * -feel.sink);
    // A steady, readable climb: a few metres a second across a play height of about 20 m.
    EXPECT_GT(feel.climb, 4.5f);
    EXPECT_LT(feel.climb, 7.5f);
    EXPECT_LT(feel.climbRise, 1.2f);
    // Releasing sinks, a little faster than the climb but never a plunge.
    EXPECT_LT(feel.sink, -5.5f);
    EXPECT_GT(feel.sink, -8.5f);
    // Bounded: nothing ever goes past the steady speeds.
    EXPECT_LE(feel.fastest, feel.climb * 1.01f);
    EXPECT_GE(feel.slowest, feel.sink * 1.01f);
    // A short tap is a small hop, a long one a real climb.
    EXPECT_GT(feel.tapRise[1], 0.02f);
    EXPECT_LT(feel.tapRise[1], 0.5f);
    EXPECT_GT(feel.tapRise[3], 1.0f);
    // Quick taps (four a second) or slow ones (one and a half, held as long as
    // released) hold the height; holding longer climbs, shorter sinks.
    EXPECT_LT(std::abs(feel.rhythm[0]), 0.4f);
    EXPECT_LT(std::abs(feel.rhythm[1]), 0.4f);
    EXPECT_GT(feel.rhythm[2], 0.3f);
    EXPECT_LT(feel.rhythm[3], -0.3f);
  }
};

TEST_F(FlightTuningTest, ThePaperPlaneClimbsSinksAndHoldsAHeightByTapping) {
  Fly(0);
  Measure();
  Report("paper plane", scene.flight.paperPlane, scene.flight.gravity);
  Check(scene.flight.paperPlane, scene.flight.gravity);
}

TEST_F(FlightTuningTest, TheSecondPlaneClimbsSinksAndHoldsAHeightByTapping) {
  Fly(5);
  Measure();
  Report("second plane", scene.flight.wright, scene.flight.gravity);
  Check(scene.flight.wright, scene.flight.gravity);
}

}  // namespace
}  // namespace game
