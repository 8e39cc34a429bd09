#pragma once

namespace heap_thresholds {

// Sets the allocator's thresholds once, at start-up, before anything is allocated in bulk. The terminal makes and
// frees texts and replies of a megabyte or more many times a minute (a bill's save body, its customer-display
// message, the table plan's reload); glibc's own thresholds move with what ran before, and can leave each such buffer
// mapped and unmapped, or the heap's top given back and faulted in again, on every use. Fixed thresholds keep what a
// large buffer freed for the next one; buffers beyond the mapping threshold still go back to the system.
void setAtStartUp();

} // namespace heap_thresholds
