// How many times a benchmark with a fixed count runs. The sanitizer tree builds the benchmarks
// with VQ_BENCH_SMOKE and CTest runs each once, to prove they build and run; a measuring build
// (Release, see the README) keeps the counts the bars were set with.
#pragma once

#ifdef VQ_BENCH_SMOKE
constexpr int benchRuns(int) { return 1; }
#else
constexpr int benchRuns(int count) { return count; }
#endif
