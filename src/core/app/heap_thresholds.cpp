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
    // Free memory at the heap's top kept up to this much rather than given back at each free.
    constexpr int kKeepFree = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepFree);
#endif
}

} // namespace heap_thresholds
