// An 8 MiB answer of the news, F10, research and diagnosis lists, of two
// shapes each, handled as the main loop handles one: the body split into
// record sets, the answer read into its entries and kept, and a screenful
// of entries drawn (every key of the first 20 read). Reported per reader
// and shape: the memory held while the answer is kept and at the most
// while it was handled, as multiples of the answer's size, and the time the
// main loop spent on it; and apart, the time to read a key of every entry.
#include "../support/AllocationCounter.h"

#include "kit/ZELTCRS.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
// 8 MiB, the most a reply carries; QV_BENCH_ANSWER_MIB sets fewer (to
// measure a reader that holds many times its answer without running the
// machine out of memory).
std::size_t answerBytes() {
    const char* mib = std::getenv("QV_BENCH_ANSWER_MIB");
    const long n = mib ? std::strtol(mib, nullptr, 10) : 0;
    return std::size_t(n > 0 && n < 8 ? n : 8) << 20;
}
const std::size_t kAnswerBytes = answerBytes();
// What a reader may hold of an answer, as a multiple of its bytes, and at
// the most while it reads one (twice that).
constexpr double kMostHeldTimes = 32;

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// The text area: the information text, then each column's name.
Bytes textArea(const std::string& info, const std::vector<std::string>& names) {
    Bytes text = {'0'};
    text.insert(text.end(), info.begin(), info.end());
    text.push_back(0);
    text.push_back(0);
    for (const auto& n : names) {
        text.insert(text.end(), n.begin(), n.end());
        text.push_back(0);
        text.push_back(0);
    }
    return text;
}

// One column of 1-byte integers named `name`, a record per byte.
Bytes oneByteRecords(const std::string& info, const std::string& name) {
    const Bytes text = textArea(info, {name});
    Bytes out;
    put32(out, 1);
    put32(out, 1); // type 1: an 8-bit integer
    put32(out, 1);
    put32(out, 0);
    const std::uint32_t records = std::uint32_t(kAnswerBytes - 4 * 7 - text.size());
    put32(out, records);
    out.resize(out.size() + records, 7);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

// One record of as many 1-byte integer columns as fit, the reader's own
// columns first and then columns of 63-byte names.
Bytes oneByteColumns(const std::string& info, const std::vector<std::string>& own) {
    std::vector<std::string> names = own;
    const std::size_t perColumn = 12 + 1 + 63 + 2;
    const std::size_t columns = (kAnswerBytes - 64 - info.size()) / perColumn;
    while (names.size() < columns) {
        std::string name = "column" + std::to_string(names.size());
        name.resize(63, 'x');
        names.push_back(std::move(name));
    }
    const Bytes text = textArea(info, names);
    Bytes out;
    put32(out, std::uint32_t(columns));
    for (std::uint32_t c = 0; c < columns; ++c) {
        put32(out, 1);
        put32(out, 1);
        put32(out, c);
    }
    put32(out, 1);
    out.resize(out.size() + columns, 7);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

struct Reader {
    const char* name;
    std::function<std::shared_ptr<ZELBaseRequest>()> request;
    std::string info;                 // the information text its answer carries
    std::vector<std::string> columns; // the columns it reads
    std::vector<std::string> keys;    // the keys of its entries
};

const Reader kReaders[] = {
    {"news column list (a page of 12)",
     [] {
         InfolistMenuId = 40;
         return ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12);
     },
     "",
     {"title", "pid", "pdate", "digest"},
     {"title", "id", "Date", "sum"}},
    {"F10 page",
     [] { return ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "20240102"); },
     "",
     {"content"},
     {"nr"}},
    {"research list",
     [] { return ZELRequest_StockReports::requestWithObserver(nullptr, "600000"); },
     "get GongSiYanJiuSuLan",
     {"title", "pid", "pdate", "psource", "typj"},
     {"title", "id", "Date", "pjjg", "pj"}},
    {"diagnosis pictures",
     [] { return ZELRequest_StockZhenduan::requestWithObserver(nullptr, "600000"); },
     "get GeGuZhenDuan",
     {"GPDM", "ZQLX", "SCLX", "CXLX", "TPGS", "TPNR"},
     {"scode", "markettype", "imgtype", "imgdata", "itype"}},
};

const ZELInfoList* entriesOf(const ZELBaseResponse* r) {
    if (auto* f10 = dynamic_cast<const ZELResponse_F10*>(r)) return &f10->infoContent;
    if (auto* list = dynamic_cast<const ZELInfoListResponse*>(r)) return &list->infolistArray;
    return nullptr;
}

// Reader r (state.range(0) / 2) with shape s (state.range(0) % 2): one-byte
// records, or one-byte columns.
void BM_InfoListAnswerOf8MiB(benchmark::State& state) {
    const Reader& reader = kReaders[state.range(0) / 2];
    const bool records = state.range(0) % 2 == 0;
    const std::string label =
        std::string(reader.name) + ", " +
        (records ? "one 1-byte column, a record per byte" : "1-byte columns, 63-byte names");
    state.SetLabel(label);
    auto request = reader.request();
    const Bytes body = records ? oneByteRecords(reader.info, reader.columns.front())
                               : oneByteColumns(reader.info, reader.columns);
    const std::size_t before = benchsupport::bytesInUse();
    double held = 0, peak = 0, longest = 0, everyEntry = 0;
    std::size_t entries = 0, drawn = 0;
    {
        std::shared_ptr<ZELBaseResponse> kept; // the answer the screen shows
        for (auto _ : state) {
            benchsupport::resetPeakBytes();
            const auto start = std::chrono::steady_clock::now();
            auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
            kept = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
            sets.reset();
            const ZELInfoList* list = entriesOf(kept.get());
            entries = list ? list->size() : 0;
            for (std::size_t i = 0; list && i < std::min<std::size_t>(entries, 20); ++i)
                for (const auto& key : reader.keys)
                    drawn += (*list)[i].text(key).size() + (*list)[i].has(key);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
            peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
        }
        // Apart from the step: the first key of every entry read once, as a
        // screen that shows them all goes through them.
        const auto start = std::chrono::steady_clock::now();
        if (const ZELInfoList* list = entriesOf(kept.get()))
            for (const auto& entry : *list)
                drawn += entry.text(reader.keys.front()).size();
        everyEntry = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(drawn);
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["entries"] = double(entries);
    state.counters["longest_ms"] = longest * 1000;
    state.counters["every_entry_ms"] = everyEntry * 1000;
    if (held > kMostHeldTimes * size || peak > 2 * kMostHeldTimes * size || longest > 1.0) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(
            ("the answer made the client hold more than its bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_InfoListAnswerOf8MiB)
    ->DenseRange(0, 2 * int(std::size(kReaders)) - 1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
