#pragma once
// Heap allocations through operator new since the process started, counted by
// a replacement in AllocationCounter.cpp, so a test can show a path allocates
// nothing once warm.

long AllocationCount();
