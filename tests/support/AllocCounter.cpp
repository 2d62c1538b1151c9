// Counts heap allocations through a replaced global operator new.
//
// Every form of new and delete is replaced, and all of them meet in the same
// malloc and free: a library built against the nothrow or aligned forms (the
// GL driver uses nothrow new) must free through a delete that matches its new,
// or the address sanitizer reports a mismatch. Aligned blocks come from
// aligned_alloc, which free releases too.
#include "support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

void* Take(std::size_t n) noexcept {
  ++allocations;
  return std::malloc(n ? n : 1);
}

void* TakeAligned(std::size_t n, std::align_val_t al) noexcept {
  ++allocations;
  std::size_t align = std::size_t(al);
  if (align < sizeof(void*)) align = sizeof(void*);
  // aligned_alloc wants the size to be a multiple of the alignment.
  std::size_t size = n ? (n + align - 1) / align * align : align;
  return std::aligned_alloc(align, size);
}

void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace alloc {
long Allocations() {
  return allocations.load();
}
}  // namespace alloc

void* operator new(std::size_t n) {
  return OrThrow(Take(n));
}
void* operator new[](std::size_t n) {
  return OrThrow(Take(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return Take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return Take(n);
}
void* operator new(std::size_t n, std::align_val_t al) {
  return OrThrow(TakeAligned(n, al));
}
void* operator new[](std::size_t n, std::align_val_t al) {
  return OrThrow(TakeAligned(n, al));
}
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
  return TakeAligned(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
  return TakeAligned(n, al);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
