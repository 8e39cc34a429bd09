#include "core/app/heap_thresholds.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap_thresholds {

void setAtStartUp()
{
#if defined(__GLIBC__)
    // Blocks below this come from the heap and are reused; larger ones (a site's whole menu) are mapped apart.
    constexpr int kMapAbove = 16 * 1024 * 1024;
    // Free memory at the heap's top kept up to this much rather than given back at each free: room for a bill's text
    // (some 0.7 MB at 200 lines) and the other texts of a megabyte or so, while what a large site's start frees (tens
    // of megabytes of replaced lists) still goes back.
    constexpr int kKeepFree = 8 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepFree);
#endif
}

} // namespace heap_thresholds
