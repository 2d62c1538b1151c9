/*
 * Keeps one shared four-word generator state that each raw draw advances. The first draw or state
 * read seeds it from the clocks unless a seed or saved state was set before. Integer and float
 * draws consume the same stream, so replaying a seed needs the same calls in the same order.
 */
#include "engine/Random.h"

#include <chrono>

namespace engine {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
bool seeded = false;

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = uint32_t(a);
  s[1] = uint32_t(a >> 32);
  s[2] = uint32_t(b);
  s[3] = uint32_t(b >> 32);
  // All zeros would map to itself, and every later draw would be 0.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  seeded = true;
}

void Random::SeedFromClock() {
  Seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

Random::State Random::GetState() {
  if (!seeded) SeedFromClock();
  return {{s[0], s[1], s[2], s[3]}};
}

void Random::SetState(const State& state) {
  for (int i = 0; i < 4; ++i) s[i] = state.s[i];
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  seeded = true;
}

uint32_t Random::Next() {
  if (!seeded) SeedFromClock();
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::RandomInt(int min, int max) {
  if (min > max) {
    const int t = min;
    min = max;
    max = t;
  }
  // Widened first because max - min can overflow int; the full int range gives 2^32.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1;
  // Rejection keeps every outcome equally likely.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t r;
  // For a span of 6, limit is 4294967292, so the top four raw values are redrawn.
  do {
    r = Next();
  } while (span < (uint64_t(1) << 32) && r >= limit);
  return int(int64_t(min) + int64_t(r % span));
}

float Random::RandomFloat(float min, float max) {
  // 24 random bits over [0, 2^24] inclusive so that both ends can come out.
  const uint32_t r = Next() % ((1u << 24) + 1);
  // Floats hold integers up to 2^24 exactly, so t reaches exactly 1.
  const float t = float(r) / float(1u << 24);
  return min + (max - min) * t;
}

}  // namespace engine
