#pragma once

#include <ctime>

// The calling thread's CPU time in milliseconds: on a loaded machine, what the work itself cost, without the
// waits for a processor that wall time counts.
inline double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
