#pragma once

namespace heap_thresholds {

// The allocator's thresholds (glibc; elsewhere these do nothing). In the day the terminal makes and frees texts of
// several megabytes many times a minute (a bill's save body, the store of unsettled posts written after each step of
// a merge, the customer display's message, the table plan's reload). Each heap keeps up to 64 MiB free at its top for
// them: given back at each free, every such text is faulted in again on its next use, which the kernel's zeroing of
// pages makes several times dearer than the work. Blocks above 16 MiB (a site's menu reply) get pages of their own.
//
// A large load (the site's menus: a reply of tens of megabytes, its decoding, the lists it replaces) is the one time
// the terminal frees far more than that. While one runs, what is freed goes back at once, and when the last one ends
// every heap gives back what it holds free, so a large site holds once loaded what it needs rather than the load's
// peak.

// Sets the day's thresholds, once at start-up, before anything is allocated in bulk.
void setAtStartUp();

// A large load begins. Loads may overlap; any thread.
void beginLargeLoad();
// A large load has ended, and what it replaced is freed. Once no other runs, the day's thresholds are set again and
// the heaps trimmed: some milliseconds, so never on the screens' thread.
void endLargeLoad();
// The large loads begun and not ended.
int largeLoadsRunning();

} // namespace heap_thresholds
