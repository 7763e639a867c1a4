// Small measuring helpers of the window benchmarks: milliseconds between two instants, and the median,
// smallest and largest of a set of samples.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace medidas {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Summary {
    double median = 0, min = 0, max = 0;
};

inline Summary Summarise(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace medidas
