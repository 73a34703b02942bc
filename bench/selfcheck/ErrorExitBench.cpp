// A program of two benchmarks, one of which always ends in an error, built
// with the tests only. The suite expects it to fail (see ErrorExit.cmake):
// the shared main must exit non-zero when any benchmark ended in an error,
// whatever the others did.
#include <benchmark/benchmark.h>

namespace {

void AlwaysEndsInAnError(benchmark::State& state) {
    state.SkipWithError("no reply came, on purpose");
    for (auto _ : state) {
    }
}
BENCHMARK(AlwaysEndsInAnError);

void RunsClean(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++n);
}
BENCHMARK(RunsClean);

} // namespace
