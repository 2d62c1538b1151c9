#include "platform/common/SqliteMemory.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Blocks of 32 bytes to 8 KiB in powers of two, each behind a header that
// says its class; 512 KiB in all, taken from the arena only as first needed
// (untouched, it costs no resident memory).
constexpr int kClasses = 9;
constexpr size_t kSmallest = 32;
constexpr size_t kLargest = kSmallest << (kClasses - 1);
constexpr size_t kArenaBytes = 512 * 1024;
// Keeps the arena's blocks 16-byte aligned. A fallback block keeps the
// alignment SQLite's own allocator gives (8 bytes, after its size word), so
// the header asks no more than that.
constexpr size_t kHeader = 16;
constexpr uint32_t kFromFallback = 0xFFFFFFFFu;

struct Header {
  uint32_t kind;  // the class, or kFromFallback
  uint32_t unused[3];
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
  FreeBlock* next;
};

struct Arena {
  std::mutex mutex;  // the checkpoint thread's connection allocates too
  alignas(16) unsigned char bytes[kArenaBytes];
  size_t used = 0;
  FreeBlock* free[kClasses] = {};
  sqlite3_mem_methods fallback{};
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

size_t ClassSize(uint32_t kind) { return kSmallest << kind; }

int ClassFor(size_t n) {
  if (n > kLargest) return -1;
  int kind = 0;
  while (ClassSize(uint32_t(kind)) < n) ++kind;
  return kind;
}

Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader); }

void* FromFallback(Arena& a, int n) {
  void* raw = a.fallback.xMalloc(n + int(kHeader));
  if (!raw) return nullptr;
  auto* h = static_cast<Header*>(raw);
  h->kind = kFromFallback;
  return static_cast<unsigned char*>(raw) + kHeader;
}

void* Malloc(int n) {
  if (n <= 0) return nullptr;
  Arena& a = TheArena();
  const int kind = ClassFor(size_t(n));
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    if (kind >= 0) {
      if (FreeBlock* b = a.free[kind]) {
        a.free[kind] = b->next;
        return b;
      }
      const size_t need = kHeader + ClassSize(uint32_t(kind));
      if (a.used + need <= kArenaBytes) {
        auto* h = reinterpret_cast<Header*>(a.bytes + a.used);
        a.used += need;
        h->kind = uint32_t(kind);
        return reinterpret_cast<unsigned char*>(h) + kHeader;
      }
    }
  }
  return FromFallback(a, n);
}

void Free(void* p) {
  if (!p) return;
  Arena& a = TheArena();
  Header* h = HeaderOf(p);
  if (h->kind == kFromFallback) {
    a.fallback.xFree(h);
    return;
  }
  std::lock_guard<std::mutex> lock(a.mutex);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = a.free[h->kind];
  a.free[h->kind] = b;
}

int Size(void* p) {
  if (!p) return 0;
  Header* h = HeaderOf(p);
  if (h->kind == kFromFallback) return TheArena().fallback.xSize(h) - int(kHeader);
  return int(ClassSize(h->kind));
}

void* Realloc(void* p, int n) {
  if (!p) return Malloc(n);
  if (n <= 0) {
    Free(p);
    return nullptr;
  }
  const int have = Size(p);
  if (n <= have && HeaderOf(p)->kind != kFromFallback) return p;
  void* q = Malloc(n);
  if (!q) return nullptr;
  std::memcpy(q, p, size_t(have < n ? have : n));
  Free(p);
  return q;
}

int Roundup(int n) {
  const int kind = ClassFor(size_t(n));
  return kind >= 0 ? int(ClassSize(uint32_t(kind))) : TheArena().fallback.xRoundup(n);
}

int Init(void* data) {
  (void)data;
  return TheArena().fallback.xInit ? TheArena().fallback.xInit(TheArena().fallback.pAppData) : SQLITE_OK;
}

void Shutdown(void* data) {
  (void)data;
  if (TheArena().fallback.xShutdown) TheArena().fallback.xShutdown(TheArena().fallback.pAppData);
}

}  // namespace

bool ConfigureSqliteMemory() {
  static const bool configured = [] {
    Arena& a = TheArena();
    // What SQLite would use otherwise (its system allocator, or whatever was
    // configured before us) takes what the arena does not hold.
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &a.fallback) != SQLITE_OK || !a.fallback.xMalloc)
      return false;
    static const sqlite3_mem_methods methods = {Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return configured;
}

}  // namespace platform
