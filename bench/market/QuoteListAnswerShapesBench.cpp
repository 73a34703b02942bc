// An 8 MiB quote-list answer (31000/2) of several shapes, handled as the
// main loop handles one: the body split into record sets, the answer read
// into rows, the ranking list taking them, laid out and repainted. Reported
// per shape: the memory held once the list shows the answer and at the
// most while it was handled, as multiples of the answer's size, and the
// time the main loop spent on it. BM_AnswerReadersOf8MiB does the same for
// the other readers of rows, ticks, titles and points: the body split and
// read, its result kept as its screen keeps it.
#include "../support/AllocationCounter.h"
#include "QuoteListScreen.h"

#include "market/kpQuoteListModel.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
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

// `records` records of `columns` 1-byte integer columns whose every byte is
// 1, each column named by `name` (an empty name: an unnamed column), and the
// information text `info`.
Bytes int8Columns(std::uint32_t columns, std::uint32_t records,
                  const std::function<std::string(std::uint32_t)>& name, const std::string& info = "") {
    Bytes out;
    put32(out, columns);
    for (std::uint32_t c = 0; c < columns; ++c) {
        put32(out, 1);
        put32(out, 1);
        put32(out, c);
    }
    put32(out, records);
    out.resize(out.size() + std::size_t(records) * columns, 1);
    Bytes text = {'0'};
    text.insert(text.end(), info.begin(), info.end());
    text.push_back(0);
    text.push_back(0);
    for (std::uint32_t c = 0; c < columns; ++c) {
        const std::string n = name(c);
        text.insert(text.end(), n.begin(), n.end());
        text.push_back(0);
        text.push_back(0);
    }
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

// A column name of the most bytes a name keeps (63), column c's own.
std::string longName(std::uint32_t c) {
    std::string n = "c" + std::to_string(c);
    n.resize(63, 'n');
    return n;
}
// The same in upper case: a row finds such a name by its lower case.
std::string upperName(std::uint32_t c) {
    std::string n = longName(c);
    for (char& ch : n)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return n;
}
std::string noName(std::uint32_t) {
    return {};
}

// A set of one record per byte left of `bytes` after `head`, of one 1-byte
// column `column`, behind `head`.
Bytes oneByteRecordsAfter(const Bytes& head, const std::string& column, std::size_t bytes = kAnswerBytes) {
    const std::size_t fixed = head.size() + 4 + 12 + 4 + 4 + 3 + column.size() + 2 + 4;
    Bytes out = head;
    const Bytes set = int8Columns(1, std::uint32_t(bytes - fixed), [&](std::uint32_t) { return column; });
    out.insert(out.end(), set.begin(), set.end());
    return out;
}

// 100 records of as many 1-byte columns as fit behind `head`, named by
// `name`.
Bytes oneByteColumnsAfter(const Bytes& head, std::string (*name)(std::uint32_t),
                          std::uint32_t records = 100) {
    const std::size_t perColumn = 12 + name(0).size() + 2 + records;
    const auto columns = std::uint32_t((kAnswerBytes - head.size() - 4 - 4 - 4 - 3 - 4) / perColumn);
    Bytes out = head;
    const Bytes set = int8Columns(columns, records, name);
    out.insert(out.end(), set.begin(), set.end());
    return out;
}

// A watch list's 100 records of as many 4-byte integer columns as fit, all
// on the record's same 4 bytes.
Bytes overlaidColumns() {
    constexpr std::uint32_t kRecords = 100;
    const auto count = std::uint32_t((kAnswerBytes - 4 - 4 - 3 - 4 - 4 * kRecords) / (12 + 2));
    const std::vector<RecordSetBuilder::Layout> columns(count, RecordSetBuilder::Layout{4, 4, 0});
    return RecordSetBuilder::laidOut(columns, kRecords, 1);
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
    {"a watch list's 100 rows of columns laid over one another", overlaidColumns, 100},
    {"300 rows of as many 4-byte columns as fit", [] { return manyColumns(300); }},
    {"a watch list's 100 rows of as many 4-byte columns as fit", [] { return manyColumns(100); }, 100},
    {"a watch list's 100 rows of 1-byte columns with 63-byte names",
     [] { return oneByteColumnsAfter({}, longName); }, 100},
    {"a watch list's 100 rows of unnamed 1-byte columns", [] { return oneByteColumnsAfter({}, noName); },
     100},
    {"a watch list's 100 rows of 1-byte columns with 63-byte upper-case names",
     [] { return oneByteColumnsAfter({}, upperName); }, 100},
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
    // What the list holds of an answer: at most 32 times its bytes (and the
    // floor), as the reader keeps any answer to a request that names its
    // rows; at most twice that while it reads the next.
    const double most = double(ZELAnswerCosts::mostHeld(body.size()));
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

namespace {

// The head of a mini chart or of the ticks: the previous close and the
// precision.
Bytes closeHead() {
    RecordSetBuilder head;
    head.column("precision", RecordSetBuilder::Int32).column("zrsp", RecordSetBuilder::Packed);
    head.row({std::int64_t{2}, RecordSetBuilder::packed(1050, 2)});
    return head.bytes();
}

struct Reader {
    const char* name;
    std::function<std::shared_ptr<ZELBaseRequest>()> request;
    std::function<Bytes()> make;
};

const Reader kReaders[] = {
    {"search, a record per byte", [] { return ZELRequest_Search::requestWithObserver(nullptr, "600"); },
     [] { return oneByteRecordsAfter({}, "code"); }},
    {"search, 100 rows of 1-byte columns with 63-byte names",
     [] { return ZELRequest_Search::requestWithObserver(nullptr, "600"); },
     [] { return oneByteColumnsAfter({}, longName); }},
    {"search, 100 rows of unnamed 1-byte columns",
     [] { return ZELRequest_Search::requestWithObserver(nullptr, "600"); },
     [] { return oneByteColumnsAfter({}, noName); }},
    {"column titles, a record per byte", [] { return ZELRequest_List::requestWithObserver(nullptr, 21); },
     [] { return oneByteRecordsAfter({}, "F_SNAME"); }},
    {"column titles, 100 records of 1-byte columns",
     [] { return ZELRequest_List::requestWithObserver(nullptr, 21); },
     [] { return oneByteColumnsAfter({}, longName); }},
    {"mini chart points, a point per byte",
     [] { return ZELRequest_Simplekmins::requestWithObserver(nullptr); },
     [] { return oneByteRecordsAfter(closeHead(), "zjcj"); }},
    {"mini chart head of 1-byte columns with 63-byte names",
     [] { return ZELRequest_Simplekmins::requestWithObserver(nullptr); },
     [] { return oneByteColumnsAfter({}, longName, 1); }},
    {"mini chart head of unnamed 1-byte columns",
     [] { return ZELRequest_Simplekmins::requestWithObserver(nullptr); },
     [] { return oneByteColumnsAfter({}, noName, 1); }},
    {"ticks (20 asked), a tick per byte",
     [] { return ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0); },
     [] { return oneByteRecordsAfter(closeHead(), "zjcj"); }},
    {"ticks (20 asked), 100 records of 1-byte columns",
     [] { return ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 0); },
     [] { return oneByteColumnsAfter(closeHead(), longName); }},
};

void BM_AnswerReadersOf8MiB(benchmark::State& state) {
    const Reader& reader = kReaders[state.range(0)];
    state.SetLabel(reader.name);
    const Bytes body = reader.make();
    const auto request = reader.request();
    const std::size_t before = benchsupport::bytesInUse();
    double held = 0, peak = 0, longest = 0;
    bool read = true;
    {
        // The result its screen keeps, until the next answer takes its place.
        std::shared_ptr<ZELBaseResponse> kept;
        for (auto _ : state) {
            benchsupport::resetPeakBytes();
            const auto start = std::chrono::steady_clock::now();
            {
                // The sets go with the step, as the main loop's do; a result
                // that keeps a set keeps it (and the body it reads from).
                auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
                auto result = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
                read = read && result && result->bsucess;
                kept = std::move(result);
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
            peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
        }
    }
    const double size = double(body.size());
    // As for the list: 32 times the answer's bytes and the floor, twice that
    // at the most.
    const double most = double(ZELAnswerCosts::mostHeld(body.size()));
    if (!read)
        state.SkipWithError("the answer was not read");
    else if (held > most || peak > 2 * most)
        state.SkipWithError("the answer made the client hold more than its bytes allow");
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_AnswerReadersOf8MiB)
    ->DenseRange(0, int(std::size(kReaders)) - 1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
