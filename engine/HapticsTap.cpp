/*
 * Records each pulse before forwarding it, so a pulse is kept even with no device.
 */
#include "engine/HapticsTap.h"

#include <algorithm>

namespace engine {

HapticsTap::HapticsTap(Haptics* next, size_t capacity)
    : next_(next), ring_(capacity) {}

void HapticsTap::Vibrate(int milliseconds) {
  ring_.Push() = milliseconds;
  if (next_) next_->Vibrate(milliseconds);
}

}  // namespace engine
