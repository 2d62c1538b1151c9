#pragma once
// SQLite's heap for the settings store. Every flush (one at each crystal)
// opens cursors and builds records, a dozen small allocations; the system's
// SQLite is built without its lookaside buffers, so each of those would be a
// heap call on the main loop. Instead SQLite allocates from size-classed free
// lists over a fixed arena (freed blocks are reused, so a warm flush touches
// no heap); only what does not fit (the page cache's first bulk block at open,
// anything over 8 KiB, an exhausted arena) goes to the allocator SQLite had.

namespace platform {

// Installs the arena once per process, before SQLite's first use; false when
// SQLite was already in use (then it keeps its own allocator).
bool ConfigureSqliteMemory();

}  // namespace platform
