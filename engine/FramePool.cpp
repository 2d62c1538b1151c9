/*
 * Recycles memory blocks through one free list per 64-byte size class. Free must get the size
 * given to Allocate, since that size alone picks the list. The lists and the count are unlocked
 * globals, so calls from several threads must not overlap.
 */
#include "engine/FramePool.h"

#include <new>

namespace engine {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB are pooled

struct Block {
  Block* next;
};
Block* freeLists[kClasses] = {};
std::size_t outstanding = 0;

// Sizes 1 to 64 give 0, 65 gives 1 and 2048 gives 31. Size 0 wraps to a huge index and goes
// unpooled.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
}  // namespace

void* FramePool::Allocate(std::size_t size) {
  ++outstanding;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (Block* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  // Allocates the full class size, so the block can later serve any size in its class.
  return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* p, std::size_t size) {
  if (!p) return;
  --outstanding;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<Block*>(p);
  b->next = freeLists[c];
  freeLists[c] = b;
}

void FramePool::Prewarm(std::size_t maxSize, std::size_t perSize) {
  for (std::size_t c = 0; c < kClasses && c <= ClassOf(maxSize); ++c) {
    std::size_t have = 0;
    for (Block* b = freeLists[c]; b && have < perSize; b = b->next) ++have;
    for (; have < perSize; ++have) {
      auto* b = static_cast<Block*>(::operator new((c + 1) * kGranule));
      b->next = freeLists[c];
      freeLists[c] = b;
    }
  }
}

std::size_t FramePool::Outstanding() { return outstanding; }

}  // namespace engine
