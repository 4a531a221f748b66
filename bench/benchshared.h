#pragma once
// What the benchmark files of lumorra-bench share with its main() (in
// bench_frame.cpp): the summary of ratios and goals printed after all
// benchmarks, and the helper that measures another program's memory.

#include <functional>
#include <vector>

namespace lumorra::bench {

// Each file adds its part of the summary; main() prints them in that order.
inline std::vector<std::function<void()>>& SummaryParts()
{
    static std::vector<std::function<void()>> parts;
    return parts;
}

// For a static initializer: const bool added = AddSummary(...);
inline bool AddSummary(std::function<void()> print)
{
    SummaryParts().push_back(std::move(print));
    return true;
}

// A child's ru_maxrss also counts the memory of whoever started it (Linux
// keeps the parent's high-water mark across vfork/fork and exec), and this
// benchmark grows large. So lumorra-bench starts itself afresh with
// PeakRssFlag, before Qt or any benchmark, and that small process starts the
// program to be measured: main() hands such a run to RunForPeakRss, which
// prints the program's peak resident memory in kB (-1 when it failed).
inline constexpr const char* PeakRssFlag = "--peak-rss-of";
int RunForPeakRss(char** programAndArgs);

} // namespace lumorra::bench
