// Reading a 15-row quote list answer into result rows, as a screen refresh does.
#include "../../tests/quote/RecordSetBuilder.h"

#include "quote/ZELAnswerReader.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"

#include <benchmark/benchmark.h>

namespace {

// One answer is built up front, then each pass parses its bytes into record sets and has
// ZELReadAnswer turn them into a ZELResponse_Price. The menu, the sort parameter and the request's
// URL are set up before the loop, so they are not timed.
RecordSetBuilder::Bytes fifteenRowAnswer() {
    using B = RecordSetBuilder;
    B set;
    set.column("code", B::Text).column("name", B::WText);
    const char* prices[] = {"zjcj", "zrsp", "jrkp", "zgcj", "zdcj", "zhd", "zdf"};
    for (const char* p : prices)
        set.column(p, B::Packed);
    set.column("cjsl", B::Int64)
        .column("cjje", B::Int64)
        .column("exchid", B::Int32)
        .column("classid", B::Int32);
    // Cells carry no column name, so each row must be filled in the order the columns were
    // declared above.
    for (int r = 0; r < 15; ++r) {
        std::vector<B::Cell> row;
        row.emplace_back(std::in_place_type<std::string>, std::to_string(600000 + r) + ".1");
        row.emplace_back(std::in_place_type<std::string>, "浦发银行");
        // One cell for each name in prices, so the two counts must change together. The numbers
        // run on without repeating: row 0 holds 1000 to 1006, row 1 starts at 1007 and row 14 ends
        // at 1104.
        for (int p = 0; p < 7; ++p)
            row.emplace_back(B::packed(1000 + r * 7 + p, 2));
        for (std::int64_t v : {123456789LL, 987654321LL, 1LL, 0LL})
            row.emplace_back(v);
        set.row(std::move(row));
    }
    return B::body({set});
}

void BM_ReadQuoteList15Rows(benchmark::State& state) {
    ZELMenuInfo menu;
    menu.cm_menu_id = 3;
    menu.cm_menu_pid = -1;
    menu.cm_menu_link = "px?type=1&field=1|2|3|4|5|6|7|8|9|10|11&unlist=x|exchid|classid";
    ZELMenuTree::shared().loadMenuRecords({menu});
    ZELMenuTree::shared().loadParamRecords({{"sort", "3^4^5^"}});
    auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
    request->makeURL();
    const auto body = fifteenRowAnswer();
    for (auto _ : state) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        auto result = std::dynamic_pointer_cast<ZELResponse_Price>(ZELReadAnswer(*request, *sets));
        // An answer of another type makes the cast null.
        if (!result || !result->stockArray || result->stockArray->size() != 15) {
            state.SkipWithError("the answer did not give 15 rows");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = benchmark::Counter(15 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadQuoteList15Rows);

} // namespace
