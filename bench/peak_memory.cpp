/*
 * Asks the operating system for the process's high-water mark of resident memory, which does not
 * fall when memory is freed, and converts it to bytes.
 */
#include "peak_memory.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

std::optional<double> peak_memory_bytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return std::nullopt;
    return static_cast<double>(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return std::nullopt;
#if defined(__APPLE__)
    return static_cast<double>(usage.ru_maxrss); // bytes on macOS
#else
    // A reading of 2048 becomes 2097152 bytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // kibibytes elsewhere
#endif
#endif
}
