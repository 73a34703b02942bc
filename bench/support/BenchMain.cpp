// The benchmarks' main: Google Benchmark's own, except that the program fails
// when a benchmark ended in an error (replies missing, error replies, rows
// not read), so a broken measurement never passes for a figure.
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class ErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override {
        display_->SetOutputStream(&GetOutputStream());
        display_->SetErrorStream(&GetErrorStream());
        return display_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.error_occurred) ++errors;
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    int errors = 0;

private:
    benchmark::BenchmarkReporter* display_; // the library's, kept by it
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors > 0) {
        std::fprintf(stderr, "%d benchmark run(s) ended in an error\n", reporter.errors);
        return 1;
    }
    return 0;
}
