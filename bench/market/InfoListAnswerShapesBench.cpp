// An 8 MiB answer of the news, F10, research and diagnosis lists, of two
// shapes each, handled as the main loop handles one: the body split into
// record sets, the answer read into its entries and kept, and a screenful
// of entries drawn (every key of the first 20 read). Reported per reader
// and shape: the memory held while the answer is kept and at the most
// while it was handled, as multiples of the answer's size, and the time the
// main loop spent on it; and apart, the time to read a key of every entry.
#include "../support/AllocationCounter.h"
#include "OneByteAnswerShapes.h"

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

using namespace onebyte;

// What a reader may hold of an answer, as a multiple of its bytes, and at
// the most while it reads one (twice that).
constexpr double kMostHeldTimes = 32;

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
