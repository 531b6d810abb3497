// Figures of the benchmarks: this machine is shared and its speed drifts, so each figure is a
// ratio of two things measured side by side in one run, given as min / median / max of runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline constexpr int runs = 5;

struct spread {
    double min = 0, median = 0, max = 0;
};

inline spread spread_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// "min / median / max", each with the given number of decimals.
inline std::string show(const spread& s, int decimals = 2) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f / %.*f / %.*f", decimals, s.min, decimals, s.median, decimals, s.max);
    return text;
}

// Wall seconds of one call.
template <class F>
double seconds_of(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
