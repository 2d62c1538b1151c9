#pragma once
// Int arithmetic for values that come from storage or the console: a stored
// score, weight or count can be anything a 32-bit int holds, and signed overflow
// is undefined behaviour, so sums stop at the ends of the range instead.

#include <climits>

namespace engine {

// a + b, held at INT_MAX or INT_MIN instead of wrapping.
constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT_MAX : INT_MIN;
}

}  // namespace engine
