// An 8 MiB quote-list answer (31000/2) of several shapes, handled as the
// main loop handles one: the body split into record sets, the answer read
// into rows, the ranking list taking them, laid out and repainted. Reported
// per shape: the memory held once the list shows the answer and at the
// most while it was handled, as multiples of the answer's size, and the
// time the main loop spent on it.
#include "../support/AllocationCounter.h"
#include "QuoteListScreen.h"

#include "market/kpQuoteListModel.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using Bytes = RecordSetBuilder::Bytes;
constexpr std::size_t kAnswerBytes = 8u << 20;

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// One column of 1-byte integers, a record per byte.
Bytes narrowRecords() {
    Bytes out;
    put32(out, 1);
    put32(out, 1); // type 1: an 8-bit integer
    put32(out, 1);
    put32(out, 0);
    const std::uint32_t records = std::uint32_t(kAnswerBytes - 64);
    put32(out, records);
    out.resize(out.size() + records, 7);
    const Bytes text = {'0', 0, 0, 'z', 'j', 'c', 'j', 0, 0};
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

// `records` records of as many unnamed 4-byte columns as fit.
Bytes manyColumns(std::uint32_t records) {
    const std::uint32_t columns = std::uint32_t(kAnswerBytes / (12 + records * 4 + 2));
    Bytes out;
    put32(out, columns);
    for (std::uint32_t c = 0; c < columns; ++c) {
        put32(out, 4);
        put32(out, 4);
        put32(out, 4 * c);
    }
    put32(out, records);
    out.resize(out.size() + std::size_t(records) * 4 * columns, 1);
    Bytes text = {'0', 0, 0};
    text.resize(text.size() + 2 * std::size_t(columns), 0);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

struct Shape {
    const char* name;
    std::function<Bytes()> make;
    std::int32_t rows = kpQuoteListModel::kPageRows; // the rows the list asks for
};

const Shape kShapes[] = {
    {"no columns, a record per byte",
     [] { return RecordSetBuilder::columnless(kAnswerBytes, kAnswerBytes - 8); }},
    {"one 1-byte column, a record per byte", narrowRecords},
    {"quote rows of 13 columns", [] { return benchmarket::quoteListAnswer(int(kAnswerBytes / 84)); }},
    {"15 records of as many 4-byte columns as fit", [] { return manyColumns(15); }},
    {"every cell one 7 MiB text", [] { return RecordSetBuilder::oneTextForAll("name", 131072, 7u << 20); }},
    {"300 rows of as many 4-byte columns as fit", [] { return manyColumns(300); }},
    {"a watch list's 100 rows of as many 4-byte columns as fit", [] { return manyColumns(100); }, 100},
};

void BM_QuoteListAnswerOf8MiB(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    // A ranking list, asking for a page of rows (or a watch list's stocks).
    benchmarket::QuoteListScreen list(21, shape.rows);
    ui::Renderer renderer(*list.window, 1);
    renderer.renderAll();
    const Bytes body = shape.make();
    const std::size_t before = benchsupport::bytesInUse();
    double held = 0, peak = 0, longest = 0;
    for (auto _ : state) {
        benchsupport::resetPeakBytes();
        const auto start = std::chrono::steady_clock::now();
        list.reply(body);
        renderer.render();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, spent.count());
        held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
        peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
    }
    const double size = double(body.size());
    // What the list holds of an answer is what the answer reader may build
    // for it, the most an answer of the record-set format's columns builds.
    const double most = double(ZELAnswerCosts::quoteListMostHeld(body.size()));
    if (held > most || peak > 2 * most)
        state.SkipWithError("the answer made the client hold more than its bytes allow");
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["rows"] = double(list.grid->stockArray().size());
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_QuoteListAnswerOf8MiB)
    ->DenseRange(0, int(std::size(kShapes)) - 1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
