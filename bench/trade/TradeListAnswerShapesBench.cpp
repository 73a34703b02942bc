// The trade query lists handed an answer of a costly shape within the 8 MiB
// reply as the main loop hands one: the reply's record sets delivered to the
// page, the page filling its grid, laid out and drawn, and then scrolled to
// its last rows and fields and drawn again. Reported per list and shape: the
// memory held once the list shows the answer and at the most while it ran,
// as multiples of the answer's size, and the longest of the two steps.
#include "../support/AllocationCounter.h"
#include "../support/ProcessStatus.h"
#include "../market/ScreenBounds.h"

#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/fund/FundQueryViews.h"
#include "trade/fund/UIOfMarketTableView.h"
#include "trade/fund/econtract/EContractQueryView.h"
#include "trade/margin/SMPwdView.h"
#include "trade/margin/SMTransView.h"
#include "trade/products/CashWithdrawalsView.h"
#include "trade/products/dlqPurchaseView.h"
#include "trade/stock/DelistingPermissionView.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/NewSharesTableView.h"
#include "trade/stock/StockBSView.h"
#include "trade/stock/TransToMainView.h"
#include "trade/fund/econtract/RiskTestQueryView.h"
#include "trade/margin/SMStockUserMoneyView.h"
#include "trade/products/dlqUnexpiredQuery.h"
#include "trade/products/hvrEntrustQueryView.h"
#include "trade/products/hvrQualityQueryBase.h"
#include "trade/stock/StockCCView.h"
#include "trade/stock/StockCDView.h"
#include "trade/stock/StockCJView.h"
#include "trade/stock/StockOrderView.h"
#include "trade/stock/StockTransferRecordUIView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// The set's names of its columns (no descriptions), the area's length first.
void putNames(Bytes& out, const std::vector<std::string>& names) {
    Bytes text = {'0', 0, 0};
    for (const std::string& name : names) {
        text.insert(text.end(), name.begin(), name.end());
        text.push_back(0);
        text.push_back(0);
    }
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// `records` records of `columns` 1-byte integer columns, record r's cell c
// the byte r * 31 + c (-128 to 127). Unnamed, or, given names, the first
// columns named so and every other "c" and its number.
Bytes oneByteColumns(std::uint32_t columns, std::uint32_t records, const std::vector<std::string>& names = {}) {
    Bytes out;
    put32(out, columns);
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t v : {1u, 1u, c})
            put32(out, v);
    put32(out, records);
    out.reserve(out.size() + std::size_t(records) * columns + 3 * columns + 32);
    for (std::uint32_t r = 0; r < records; ++r)
        for (std::uint32_t c = 0; c < columns; ++c)
            out.push_back(std::uint8_t(r * 31 + c));
    std::vector<std::string> named(columns);
    if (!names.empty())
        for (std::uint32_t c = 0; c < columns; ++c)
            named[c] = c < names.size() ? names[c] : "c" + std::to_string(c);
    putNames(out, named);
    put32(out, 0);
    return out;
}

// `records` records of `columns` 8-bit texts of `bytes` each (words of
// letters and digits), every cell its own text.
Bytes longTexts(std::uint32_t columns, std::uint32_t records, std::size_t bytes) {
    static const std::string words = "Quorvel Holdings 600000 Shanghai Pudong Development ";
    Bytes out;
    put32(out, columns);
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t v : {9u, 8u, 8 * c})
            put32(out, v);
    put32(out, records);
    std::string ext;
    ext.reserve(std::size_t(columns) * records * bytes);
    for (std::uint32_t r = 0; r < records; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) {
            put32(out, std::uint32_t(ext.size()));
            put32(out, std::uint32_t(bytes));
            const std::size_t start = ext.size();
            ext.push_back(char('A' + (r + c) % 26));
            while (ext.size() - start < bytes)
                ext.push_back(words[(ext.size() - start + r) % words.size()]);
        }
    std::vector<std::string> names;
    for (std::uint32_t c = 0; c < columns; ++c)
        names.push_back("text" + std::to_string(c));
    putNames(out, names);
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

// `records` records of one 8-bit text, every cell naming the same `bytes`
// of the extension area; the column named `name`.
Bytes oneStretchNamedByEveryRow(std::uint32_t records, std::size_t bytes, const std::string& name = "text0") {
    static const std::string words = "Quorvel Holdings 600000 Shanghai Pudong Development ";
    Bytes out;
    put32(out, 1);
    for (std::uint32_t v : {9u, 8u, 0u})
        put32(out, v);
    put32(out, records);
    for (std::uint32_t r = 0; r < records; ++r) {
        put32(out, 0);
        put32(out, std::uint32_t(bytes));
    }
    putNames(out, {name});
    put32(out, std::uint32_t(bytes));
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(words[i % words.size()]));
    return out;
}

// `records` records of one 4-byte integer column, record r's cell r (every
// record its own value), the column named `name`.
Bytes distinctIntegers(std::uint32_t records, const std::string& name) {
    Bytes out;
    put32(out, 1);
    for (std::uint32_t v : {4u, 4u, 0u})
        put32(out, v);
    put32(out, records);
    out.reserve(out.size() + std::size_t(records) * 4 + name.size() + 16);
    for (std::uint32_t r = 0; r < records; ++r)
        put32(out, r);
    putNames(out, {name});
    put32(out, 0);
    return out;
}

struct Shape {
    const char* name;
    // Made with the names of the fields the list reads (the named shapes
    // name their first columns so).
    std::function<Bytes(const std::vector<std::string>& names)> make;
};

constexpr std::uint32_t kMiB = 1u << 20;

const Shape kShapes[] = {
    {"3,000 rows of 1,000 1-byte columns", [](auto&) { return oneByteColumns(1000, 3000); }},
    {"6,000 rows of 1,000 1-byte columns", [](auto&) { return oneByteColumns(1000, 6000); }},
    {"8,000 rows of 1,000 1-byte columns (8 MiB)", [](auto&) { return oneByteColumns(1000, 8 * kMiB / 1000 - 1); }},
    {"a record per 4 bytes of 4 1-byte columns (8 MiB)", [](auto&) { return oneByteColumns(4, 2 * kMiB - 64); }},
    {"100 rows of 10 texts of 8 KiB", [](auto&) { return longTexts(10, 100, 8192); }},
    {"4 rows of 2 texts of 1 MiB", [](auto&) { return longTexts(2, 4, kMiB); }},
    {"3,000 rows of 1,000 named 1-byte columns",
     [](const std::vector<std::string>& names) { return oneByteColumns(1000, 3000, names); }},
    {"a record per 4 bytes of 4 named 1-byte columns (8 MiB)",
     [](const std::vector<std::string>& names) { return oneByteColumns(4, 2 * kMiB - 64, names); }},
    // Every record a key of its own (the first field a list reads): a list
    // that keeps one entry per distinct key keeps one per record.
    {"a distinct 4-byte integer per record, named (8 MiB)",
     [](const std::vector<std::string>& names) { return distinctIntegers(2 * kMiB - 64, names.front()); }},
    {"2,000 rows naming one text of 4 MiB, named",
     [](const std::vector<std::string>& names) { return oneStretchNamedByEveryRow(2000, 4 * kMiB, names.front()); }},
    {"2,000 rows naming one text of 4 MiB", [](auto&) { return oneStretchNamedByEveryRow(2000, 4 * kMiB); }},
};
constexpr int kFirstNamedShape = 6;
constexpr int kOneStretchNamedShape = 9;
constexpr int kLastNamedShape = 9;
constexpr int kOneStretchShape = 10;

// One list in a phone-sized window: made, its first query answered with the
// body, then scrolled to its end (a grid) or its chooser of every row opened
// (a picker).
struct List {
    const char* name;
    const char* key;
    std::function<std::shared_ptr<ui::View>(const gfx::Rect&)> make;
    // The grid the list shows its rows in; none for a picker.
    std::function<KTRichTableView&(ui::View&)> grid;
    // A picker's: opens its chooser, and how many rows it holds.
    std::function<void(ui::View&)> open = {};
    std::function<std::size_t(ui::View&)> shown = {};
    // The fields a picker reads from every record.
    std::vector<std::string> names = {};
    // Whether the list reads its records by field name: it takes the named
    // shapes too.
    bool byName = false;
    // Whether it lists only records whose first field says so (the main
    // fund accounts: sequence "0"): a long text there leaves it none.
    bool picksByFirstField = false;
};

List pickingByFirstField(List list) {
    list.picksByFirstField = true;
    return list;
}

template <class Page>
List picker(const char* name, const char* key, std::vector<std::string> names,
            std::function<std::shared_ptr<Page>(const gfx::Rect&)> make, std::function<void(Page&)> open,
            std::function<std::size_t(Page&)> shown) {
    List list{name, key, [make](const gfx::Rect& frame) { return std::static_pointer_cast<ui::View>(make(frame)); },
              nullptr};
    list.open = [open](ui::View& v) {
        if (open) open(static_cast<Page&>(v));
    };
    list.shown = [shown](ui::View& v) { return shown(static_cast<Page&>(v)); };
    list.names = std::move(names);
    list.byName = true;
    return list;
}

template <class Page>
std::shared_ptr<Page> prepared(const gfx::Rect& frame) {
    auto page = ui::View::create<Page>(frame);
    page->prepareSomething();
    return page;
}

template <class Page>
List queryList(const char* name, const char* key, bool prepare = false) {
    return {name, key,
            [prepare](const gfx::Rect& frame) {
                auto page = ui::View::create<Page>(frame);
                if (prepare) page->prepareSomething();
                return std::static_pointer_cast<ui::View>(page);
            },
            [](ui::View& v) -> KTRichTableView& { return static_cast<Page&>(v).grid(); }};
}

const List kLists[] = {
    queryList<StockCCView>("positions (500/3)", "TradeRequestCCQuery"),
    queryList<StockOrderView>("orders (500/8)", "QueryRequestWTQuery"),
    queryList<StockCJView>("deals (500/9)", "QueryRequestCJQuery"),
    queryList<StockCDView>("cancellable orders, check marks (500/121)", "QueryCancelReq"),
    queryList<SMStockUserMoneyView>("margin funds", "TradeRequestZJQuery", true),
    queryList<FundOrderView>("fund orders", "FundRequestDRWTQuery", true),
    queryList<dlqUnexpiredQuery>("product contracts", "dlqRequestWDQQuery", true),
    {"share-transfer quotes", StockTransferRecordUIView::kQueryKey,
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<StockTransferRecordUIView>(frame, 0);
         page->updateData();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<StockTransferRecordUIView&>(v).table(); }},
    {"risk test answers (whole set)", "TradeRequestAccount",
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<RiskTestQueryView>(frame);
         page->prepareSomething();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<RiskTestQueryView&>(v).table(); }},
    {"e-contracts", "EContractRequestQuery",
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<EContractQueryView>(frame);
         page->prepareSomething();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<EContractQueryView&>(v).table(); }},
    {"product orders", hvrEntrustQueryView::kEntrustKey,
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<hvrEntrustQueryView>(frame);
         page->prepareSomething();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<hvrEntrustQueryView&>(v).table(); }},
    {"product quality", hvrQualityQueryBase::kQueryKey,
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<hvrQualityInfoQueryView>(frame);
         page->prepareSomething();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<hvrQualityInfoQueryView&>(v).table(); }},
    {"fund list", UIOfMarketTableView::kListKey,
     [](const gfx::Rect& frame) {
         auto page = ui::View::create<UIOfMarketTableView>(frame, 1);
         page->updateData();
         return std::static_pointer_cast<ui::View>(page);
     },
     [](ui::View& v) -> KTRichTableView& { return static_cast<UIOfMarketTableView&>(v).table(); },
     nullptr, nullptr, {"taname", "tacode", "ofname", "ofcode"}, true},
    queryList<NewSharesTableView>("new shares (501/45)", NewSharesList::kKey, true),
    // The pickers: the page's chooser opened on every row.
    picker<dlqPurchaseView>(
        "product purchase picker", dlqPurchaseView::kProductKey, {"pdctcode", "pdctname", "market"},
        prepared<dlqPurchaseView>, [](dlqPurchaseView& p) { p.showCodeList(); },
        [](dlqPurchaseView& p) { return p.products().size(); }),
    picker<CashWithdrawalsView>(
        "cash withdrawal picker", CashWithdrawalsView::kProductKey, {"ofcode", "ofname"},
        prepared<CashWithdrawalsView>, [](CashWithdrawalsView& p) { p.showCodeList(); },
        [](CashWithdrawalsView& p) { return p.codeArray().size(); }),
    picker<NewSharesPurchaseView>(
        "new share picker", NewSharesList::kKey, {"ZQDM", "ZQMC", "SGJG"}, prepared<NewSharesPurchaseView>,
        [](NewSharesPurchaseView& p) { p.showCodeList(); },
        [](NewSharesPurchaseView& p) { return p.newSharesArray().size(); }),
    picker<SMPwdView>(
        "fund accounts (password page)", SMPwdView::kFundidKey, {"fundid", "fundseq"},
        [](const gfx::Rect& frame) { return ui::View::create<SMPwdView>(frame); },
        [](SMPwdView& p) { p.showZJAccountList(); }, [](SMPwdView& p) { return p.fundidArray().size(); }),
    pickingByFirstField(picker<TransToMainView>(
        "main fund accounts (collection)", TransToMainView::kFundInfoKey, {"fundseq", "moneytype", "fundid"},
        prepared<TransToMainView>, [](TransToMainView& p) { p.showMoneyList(); },
        [](TransToMainView& p) { return p.showMoneyArray().size(); })),
    picker<DelistingPermissionView>(
        "delisting permissions", DelistingPermissionView::kQueryKey, {"rightname", "right", "rightshowfunc"},
        prepared<DelistingPermissionView>,
        [](DelistingPermissionView& p) {
            ui::TableView& table = p.showTableView();
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        },
        [](DelistingPermissionView& p) { return p.permissionArray().size(); }),
    picker<StockBSView>(
        "position picker (sell form)", StockBSView::kPositionsKey, {"secuid", "stkcode", "stkname", "stkavl"},
        [](const gfx::Rect& frame) {
            auto page = ui::View::create<StockBSView>(frame, 1);
            page->showCCPicker();
            return page;
        },
        nullptr, [](StockBSView& p) { return p.ccInfo().size(); }),
    picker<SMTransView>(
        "bank links (margin transfer)", SMTransView::kTransInfoKey,
        {"bankcode", "moneytype", "bankname", "fundid", "fundseq", "banktrantype", "fundpwdflag", "bankpwdflag"},
        [](const gfx::Rect& frame) {
            auto page = ui::View::create<SMTransView>(frame, 0);
            page->prepareSomething();
            return page;
        },
        [](SMTransView& p) { p.showMoneyList(); },
        [](SMTransView&) { return TradeDataBase::sharedInstance().fundTransfer().size(); }),
};

void BM_TradeListAnswer(benchmark::State& state) {
    const List& list = kLists[state.range(0)];
    const Shape& shape = kShapes[state.range(1)];
    state.SetLabel(std::string(list.name) + ", " + shape.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(true);
    TradeDataBase::sharedInstance().resetForTesting();
    TradeDataBase::sharedInstance().setErString("fundid=001210018888&trdpwd=111111", {});
    const Bytes body = shape.make(list.names);
    double held = 0, peak = 0, longest = 0;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tradetest::FakeTradeNetwork net;
        auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->setBackgroundColor(gfx::Color::black());
        auto page = list.make(gfx::Rect{0, 46, 320, 434});
        window->addSubview(page);
        window->layoutTree();
        auto renderer = std::make_unique<ui::Renderer>(*window, 1);
        renderer->renderAll();
        const std::size_t before = benchsupport::bytesInUse();
        const std::size_t mallocBefore = benchsupport::mallocHeld();
        const bool residentPeak = benchsupport::resetResidentPeak();
        const std::size_t residentBefore = std::size_t(benchsupport::statusKb("VmRSS")) << 10;
        benchsupport::resetPeakBytes();
        state.ResumeTiming();

        auto step = [&](const std::function<void()>& what) {
            const auto start = std::chrono::steady_clock::now();
            what();
            window->layoutTree();
            benchmark::DoNotOptimize(renderer->render());
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
        };
        step([&] {
            // The body split as the kit splits a reply, and handed over.
            auto sets = ZELTCRS::buildMuTableTCRSWithData(std::make_shared<const Bytes>(body));
            if (sets) net.reply(list.key, *sets);
        });
        step([&] {
            if (!list.grid) return list.open(*page);
            KTRichTableView& grid = list.grid(*page);
            ui::TableView& table = grid.tableView();
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
            ui::ScrollView& across = grid.scrollView();
            across.setContentOffset({std::max(0.0, across.contentSize().width - across.bounds().width()), 0});
        });

        state.PauseTiming();
        held = std::max({held, double(benchsupport::bytesInUse()) - double(before),
                         double(benchsupport::mallocHeld()) - double(mallocBefore)});
        peak = std::max({peak, held, double(benchsupport::peakBytes()) - double(before)});
        if (residentPeak)
            peak = std::max(peak, double(std::size_t(benchsupport::statusKb("VmHWM")) << 10) - double(residentBefore));
        shown = list.grid ? list.grid(*page).rowCount() : int(list.shown(*page));
        renderer.reset();
        page.reset();
        window.reset();
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["rows"] = double(shown);
    if (shown == 0) {
        state.SkipWithError("the list shows nothing of the answer");
    } else if (peak > screenbound::kMostPeakTimes * size ||
               (screenbound::kStepTimed && longest > screenbound::kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " + std::to_string(longest * 1000) +
                                    " ms";
        state.SkipWithError(("the list took more than the answer's bytes allow: " + figures).c_str());
    }
}

// Every grid with the first shape, the positions list with every unnamed
// shape and rows naming one long text, and the fund list and the pickers
// (which read their records by name) with the named shapes.
void shapesOfEveryList(benchmark::internal::Benchmark* b) {
    for (int l = 0; l < int(std::size(kLists)); ++l)
        if (kLists[l].grid) b->Args({l, 0});
    for (int s = 1; s < kFirstNamedShape; ++s)
        b->Args({0, s});
    b->Args({0, kOneStretchShape});
    for (int l = 0; l < int(std::size(kLists)); ++l)
        if (kLists[l].byName)
            for (int s = kFirstNamedShape; s <= kLastNamedShape; ++s)
                if (s != kOneStretchNamedShape || !kLists[l].picksByFirstField) b->Args({l, s});
}
BENCHMARK(BM_TradeListAnswer)->Apply(shapesOfEveryList)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
