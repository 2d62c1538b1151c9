#pragma once
// The allocation counter of the test binaries that check for allocations
// (alloc_tests, render_tests, desktop_tests): AllocCounter.cpp replaces the
// global operator new and counts every call, so a test can assert that a
// stretch of code allocated nothing. Memory that libraries take through malloc
// (GL drivers, OpenAL) is not counted: only C++ allocations are.

namespace alloc {

// Heap allocations made through operator new (any form) so far.
long Allocations();

}  // namespace alloc
