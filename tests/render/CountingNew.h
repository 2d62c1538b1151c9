#pragma once
// See CountingNew.cpp.

namespace render {

// Calls of the global operator new (any form) so far in this process.
long CountedAllocations();

}  // namespace render
