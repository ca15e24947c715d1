#include <benchmark/benchmark.h>

#include <string>

#include "account/account_coding.hpp"
#include "account/capture_fingerprint.hpp"
#include "testing/capture_generator.hpp"

namespace {

constexpr double kNow = 1754000000;

// A capture of exactly the 4 MiB limit with the given number of copies: 10000 plain copies,
// or fewer copies each carrying gear, relics and stat inputs for the recalculation rule.
raid::AccountSnapshot fullCapture(std::int64_t copies) {
    return raid::testing::generateCapture({.seed = 11,
                                           .copyCount = static_cast<std::size_t>(copies),
                                           .targetBytes = raid::kAccountCaptureSizeLimit,
                                           .capturedAt = kNow});
}

void BM_CaptureDecodeAndValidate(benchmark::State& state) {
    const std::string bytes = raid::AccountCoding::encode(fullCapture(state.range(0)), kNow);
    for (auto _ : state) benchmark::DoNotOptimize(raid::AccountCoding::decode(bytes, kNow));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CaptureDecodeAndValidate)->Arg(10000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_CaptureEncode(benchmark::State& state) {
    const raid::AccountSnapshot snapshot = fullCapture(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(raid::AccountCoding::encode(snapshot, kNow));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(raid::kAccountCaptureSizeLimit));
}
BENCHMARK(BM_CaptureEncode)->Arg(10000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_CaptureFingerprint(benchmark::State& state) {
    const raid::AccountSnapshot snapshot = fullCapture(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(raid::canonicalSHA256(snapshot, kNow));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(raid::kAccountCaptureSizeLimit));
}
BENCHMARK(BM_CaptureFingerprint)->Arg(10000)->Arg(2000)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
