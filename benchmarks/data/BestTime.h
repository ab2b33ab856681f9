#pragma once
// The best of several timed runs of a piece of work.

#include <windows.h>

#include <algorithm>
#include <functional>

inline double BestMilliseconds(const std::function<void()>& work, int repeats)
{
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QueryPerformanceCounter(&start);
        work();
        QueryPerformanceCounter(&stop);
        best = std::min(best, (stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    }
    return best;
}
