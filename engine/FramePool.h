#pragma once
// Free lists of fixed-size blocks for coroutine frames, so that starting a
// routine in the middle of play does not call malloc once the lists are warm.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size);
  // Blocks handed out and not yet returned; for tests.
  static std::size_t Outstanding();
};

}  // namespace engine
