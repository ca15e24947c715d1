// How many times a benchmark with a fixed count runs. The sanitizer tree builds the benchmarks
// with VQ_BENCH_SMOKE and CTest runs each once, to prove they build and run; a measuring build
// (Release, see the README) keeps the counts the bars were set with.
//
// How large a benchmark's fixture is: the size its bar was set for when measuring, and in the
// smoke run a small one that still takes every path of the benchmark, where building and
// running the full one under the sanitizers would cost minutes and prove nothing more.
#pragma once

#include <cstddef>

#ifdef VQ_BENCH_SMOKE
constexpr int benchRuns(int) { return 1; }
constexpr std::size_t benchSize(std::size_t, std::size_t smoke) { return smoke; }
#else
constexpr int benchRuns(int count) { return count; }
constexpr std::size_t benchSize(std::size_t full, std::size_t) { return full; }
#endif
