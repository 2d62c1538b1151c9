#pragma once
// Free lists of fixed-size blocks for coroutine frames, so that starting a
// routine in the middle of play does not call malloc once the lists are warm.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size);
  // Tops the free list of every size up to maxSize with perSize blocks, so the
  // first routine of a kind started in play (the first shield, the first
  // boost) takes a block instead of calling malloc. Called at start-up.
  static void Prewarm(std::size_t maxSize, std::size_t perSize);
  // Blocks handed out and not yet returned; for tests.
  static std::size_t Outstanding();
};

}  // namespace engine
