#include "core/app/heap_thresholds.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap_thresholds {

namespace {

#if defined(__GLIBC__)
constexpr int kMiB = 1024 * 1024;
// Blocks below this come from the heap and are reused; larger ones are mapped apart and go back when freed.
constexpr int kMapAbove = 16 * kMiB;
// Free memory at a heap's top kept in the day: above what a merge of two 300-line bills frees between two steps
// (under 32 MiB), so the day's work never crosses it.
constexpr int kKeepFreeInTheDay = 64 * kMiB;
// Kept while a large load runs: its replies, half-built and replaced lists go back as they are freed.
constexpr int kKeepFreeInALoad = 1 * kMiB;
#endif

std::mutex g_mutex;
int g_loads = 0;

} // namespace

void setAtStartUp()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepFreeInTheDay);
#endif
}

void beginLargeLoad()
{
    const std::lock_guard lock(g_mutex);
    if (g_loads++ == 0) {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kKeepFreeInALoad);
#endif
    }
}

void endLargeLoad()
{
    const std::lock_guard lock(g_mutex);
    if (--g_loads == 0) {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kKeepFreeInTheDay);
        // A trim reaches the free blocks inside every heap; the tops of the threads' own heaps went back while the
        // low threshold held.
        malloc_trim(0);
#endif
    }
}

int largeLoadsRunning()
{
    const std::lock_guard lock(g_mutex);
    return g_loads;
}

} // namespace heap_thresholds
