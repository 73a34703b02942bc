// The marks file of submits whose outcome is unknown, at its bounds: a file
// an earlier version wrote with a counter's answer kept whole (as large as
// the 1 MiB that version read, and as large as this one reads), read at the
// account's login and written back as this version keeps it; and a file as
// full as this version writes, taking the next mark by cutting the oldest
// words. Each is one main-loop step. Reported per shape: the longest step
// and the memory at the most, as a multiple of the file's bytes.
#include "../market/ScreenBounds.h"
#include "../support/AllocationCounter.h"
#include "../support/ProcessStatus.h"

#include "foundation/AppHome.h"
#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "kit/ZELLocalCrypt.h"
#include "trade/framework/TradeUnknownOutcomes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

const std::string kAccount = "logintype=0&orgid=0001&fundid=10018888";
// 2026-12-10 14:30:00 in GMT+8.
constexpr double kSentAt = 1796884200;

std::string orderOf(std::size_t n) {
    return TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=" + std::to_string(600000 + n));
}

foundation::Value entry(std::size_t n, const std::string& what, const std::string& happened) {
    return foundation::Value::dictionary({{"order", orderOf(n)},
                                          {"what", what},
                                          {"checkIn", "委托查询"},
                                          {"sentAt", foundation::Value::date(kSentAt + double(n))},
                                          {"happened", happened},
                                          {"answered", true}});
}

std::size_t writeFile(const std::string& path, foundation::Value::Array entries) {
    const auto plain = foundation::propertyListToBytes(
        foundation::Value::dictionary({{"account", kAccount}, {"outcomes", std::move(entries)}}),
        foundation::PlistFormat::Binary);
    const auto sealed = plain ? ZELEncryptLocalData(*plain) : std::nullopt;
    if (!sealed || !foundation::writeFileAtomically(path, *sealed)) return 0;
    return sealed->size();
}

// An earlier version's file: 50 ordinary marks and one refusal whose words
// fill the file to `bytes` (Latin letters: a byte each in the file).
std::size_t earlierVersionsFile(const std::string& path, std::size_t bytes) {
    auto entries = [](std::size_t words) {
        foundation::Value::Array all;
        for (std::size_t n = 0; n < 50; ++n)
            all.push_back(
                entry(n, "操作类别:买入委托\n证券代码:" + std::to_string(600000 + n), "网络连接中断"));
        all.push_back(entry(50, "操作类别:买入委托\n证券代码:600100", std::string(words, 'x')));
        return all;
    };
    const std::size_t first = writeFile(path, entries(bytes / 2));
    return first == 0 ? 0 : writeFile(path, entries(bytes / 2 + (bytes - first) - 16));
}

// A file as full as this version writes it: marks whose texts are each as
// long as a mark keeps them, each its own.
std::size_t fullFile(const std::string& path, std::size_t& count) {
    std::string words;
    while (words.size() < TradeUnknownOutcomes::kMaxWordsBytes)
        words += "可用资金不足 (insufficient funds) ";
    auto entries = [&](std::size_t marks) {
        foundation::Value::Array all;
        for (std::size_t n = 0; n < marks; ++n) {
            const std::string own = std::to_string(n);
            auto mark = entry(n, TradeUnknownOutcomes::keptWords(own + "证券代码" + words),
                              TradeUnknownOutcomes::keptWords(own + "答复" + words));
            mark["checkIn"] = TradeUnknownOutcomes::keptWords(own + "查询" + words);
            all.push_back(std::move(mark));
        }
        return all;
    };
    const std::size_t ten = writeFile(path, entries(10)), twenty = writeFile(path, entries(20));
    if (ten == 0 || twenty <= ten) return 0;
    count = 10 + (TradeUnknownOutcomes::kMaxFileBytes - ten) * 10 / (twenty - ten);
    return writeFile(path, entries(count));
}

struct Figures {
    double longest = 0;
    double peak = 0;
};

// The login's reading of the account's file, then the next submit's mark.
void readAndMark(const std::string& path, Figures& figures, bool& kept) {
    const bool residentPeak = benchsupport::resetResidentPeak();
    const double residentBefore = double(std::size_t(benchsupport::statusKb("VmRSS")) << 10);
    const double before = double(benchsupport::bytesInUse());
    benchsupport::resetPeakBytes();
    auto step = [&](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        figures.longest = std::max(figures.longest, spent.count());
    };
    std::unique_ptr<TradeUnknownOutcomes> marks;
    step([&] { marks = std::make_unique<TradeUnknownOutcomes>(kAccount, path); });
    step([&] {
        kept = marks->add({orderOf(100000),
                           {"操作类别:买入委托\n证券代码:002111", "委托查询"},
                           foundation::Date(kSentAt + 100000),
                           "网络连接中断",
                           false});
    });
    kept = kept && !marks->isEarlierUnreadable();
    figures.peak = std::max(figures.peak, double(benchsupport::peakBytes()) - before);
    if (residentPeak)
        figures.peak = std::max(figures.peak,
                                double(std::size_t(benchsupport::statusKb("VmHWM")) << 10) - residentBefore);
}

void report(benchmark::State& state, const Figures& figures, double size, bool kept) {
    state.counters["file_MiB"] = size / (1 << 20);
    state.counters["peak_x"] = figures.peak / size;
    state.counters["longest_ms"] = figures.longest * 1000;
    if (!kept) {
        state.SkipWithError("the next mark was not kept");
    } else if (figures.peak > screenbound::kMostPeakTimes * size ||
               (screenbound::kStepTimed && figures.longest > screenbound::kLongestStepSeconds)) {
        const std::string numbers = "peak " + std::to_string(figures.peak / size) + "x, longest " +
                                    std::to_string(figures.longest * 1000) + " ms";
        state.SkipWithError(("the marks file took more than its bytes allow: " + numbers).c_str());
    }
}

std::string prepareHome() {
    const auto home = std::filesystem::temp_directory_path() / "quorvel-marks-bench";
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    foundation::AppHome::setRoot(home.string());
    std::filesystem::create_directories(TradeUnknownOutcomes::folderPath(), ignored);
    return TradeUnknownOutcomes::pathFor(kAccount);
}

// 0: the 1 MiB the previous version read; 1: the most this version reads.
void BM_EarlierVersionsMarksFile(benchmark::State& state) {
    const std::size_t bytes =
        state.range(0) == 0 ? TradeUnknownOutcomes::kMaxFileBytes : TradeUnknownOutcomes::kMaxReadBytes;
    const std::string path = prepareHome();
    Figures figures;
    std::size_t size = 0;
    bool kept = false;
    for (auto _ : state) {
        state.PauseTiming();
        size = earlierVersionsFile(path, bytes);
        state.ResumeTiming();
        if (size == 0) return state.SkipWithError("the file could not be made");
        readAndMark(path, figures, kept);
    }
    report(state, figures, double(size), kept);
}
BENCHMARK(BM_EarlierVersionsMarksFile)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullMarksFileTakesTheNextMark(benchmark::State& state) {
    const std::string path = prepareHome();
    Figures figures;
    std::size_t size = 0, count = 0;
    bool kept = false;
    for (auto _ : state) {
        state.PauseTiming();
        size = fullFile(path, count);
        state.ResumeTiming();
        if (size == 0) return state.SkipWithError("the file could not be made");
        readAndMark(path, figures, kept);
    }
    state.counters["marks"] = double(count);
    report(state, figures, double(size), kept);
}
BENCHMARK(BM_FullMarksFileTakesTheNextMark)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
