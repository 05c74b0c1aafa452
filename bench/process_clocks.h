// The clocks both the bench and bare SDL read: the same monotonic clock, so
// that the bench can time its copies' starts from their own readings, and
// the CPU time of the whole process.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <cstdint>

inline std::int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// All threads of the process, user and system.
inline std::int64_t CpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (std::int64_t{usage.ru_utime.tv_sec} + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}
