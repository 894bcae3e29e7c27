#pragma once

// The benchmarks' clock and their summary of a run of frame times: the median and the 99th percentile.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    double median = 0;
    double p99 = 0;
};

// Milliseconds in, milliseconds out; no times, no figures (zeros).
inline Figures Summarise(std::vector<double> times) {
    Figures f;
    if (times.empty()) return f;
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.p99 = times[std::min(times.size() - 1, size_t(std::ceil(times.size() * 0.99)) - 1)];
    return f;
}

}  // namespace bench
