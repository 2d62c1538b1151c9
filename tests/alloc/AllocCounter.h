#pragma once
// The allocation counter of the alloc_tests binary: AllocCounter.cpp replaces
// the global operator new and counts every call, so a test can assert that a
// stretch of code allocated nothing.

namespace alloc {

// Heap allocations made through operator new (any form) so far.
long Allocations();

}  // namespace alloc
