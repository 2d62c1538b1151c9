#include "platform/common/SystemRandom.h"

#include <random>

namespace platform {

void SystemRandomBytes(std::span<uint8_t> bytes) {
  // random_device reads the kernel's source (getrandom or /dev/urandom) here.
  std::random_device source;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t v = source();
    for (size_t k = 0; k < 4 && i + k < bytes.size(); ++k) bytes[i + k] = uint8_t(v >> (8 * k));
  }
}

}  // namespace platform
