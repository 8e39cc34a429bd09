// Every benchmark starts as the terminal's main does: the allocator's thresholds set before anything is allocated in
// bulk, so that what a benchmark measures does not hang on what ran before it in the same process.

#include "core/app/heap_thresholds.h"

namespace {
[[maybe_unused]] const bool g_set = [] {
    heap_thresholds::setAtStartUp();
    return true;
}();
} // namespace
