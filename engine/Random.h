#pragma once
// The shared random generator. Its own algorithm (xoshiro128**), so a seeded run
// draws the same numbers on every platform and standard library.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static void SeedFromClock();
  // Uniform over [min, max], both ends included; min > max swaps them.
  static int RandomInt(int min, int max);
  // Uniform over the closed range [min, max].
  static float RandomFloat(float min, float max);
  static uint32_t Next();
  // The generator's whole state, so a recorded session can start where the
  // recording did (an unseeded generator seeds itself first).
  struct State {
    uint32_t s[4];
  };
  static State GetState();
  static void SetState(const State& state);
};

}  // namespace engine
