#pragma once

#include <ctime>
#include <sys/resource.h>

// CPU time in milliseconds: on a loaded machine, what the work itself cost, without the waits for a
// processor that wall time counts.
inline double cpuMs(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The calling thread's.
inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// All the threads' of the process.
inline double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread's minor page faults so far (pages the kernel handed in afresh and zeroed first: a count a loaded
// machine does not move) and the CPU time it spent in the kernel, in milliseconds.
struct ThreadKernelUse
{
    long faults = 0;
    double sysMs = 0;
};

inline ThreadKernelUse kernelUse(int who)
{
    rusage u {};
    getrusage(who, &u);
    return { u.ru_minflt, double(u.ru_stime.tv_sec) * 1e3 + double(u.ru_stime.tv_usec) / 1e3 };
}

inline ThreadKernelUse threadKernelUse()
{
    return kernelUse(RUSAGE_THREAD);
}

// The same for all the threads of the process.
inline ThreadKernelUse processKernelUse()
{
    return kernelUse(RUSAGE_SELF);
}
