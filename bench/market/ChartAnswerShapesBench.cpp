// The charts' screens handed an answer of the shapes that cost them most,
// as the main loop hands one: the body split into record sets, the answer
// read, the screen's responds, then the window laid out and drawn; and the
// same again at the next refresh. The watch list in graph style with one
// row's mini chart of a point per byte; the detail page's intraday chart
// with minutes of 1-byte columns; its information-mine markers, one marker
// named over and over, and as many different markers as fit. Reported per
// screen and shape: the memory held once the screen shows the answer and
// at the most while a step ran (counted by operator new, and the resident
// size, which takes in the drawing library's own memory), as multiples of
// the answer's bytes, and the longest step (a turn of the loop that goes
// on with the answer counts as a step).
#include "../../tests/quote/RecordSetBuilder.h"
#include "../support/AllocationCounter.h"
#include "../support/ProcessStatus.h"
#include "OneByteAnswerShapes.h"
#include "ScreenBounds.h"

#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "firmsim/charts/DemoCharts.h"
#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpLocalData.h"
#include "market/charts/kpPicCurView.h"
#include "market/charts/kpSimplePicCurView.h"
#include "market/detail/kpPicCurController.h"
#include "market/kpGridController.h"
#include "market/kpGridViewCell.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using onebyte::Bytes;
using onebyte::put32;

using screenbound::kMostPeakTimes;
using screenbound::kStepTimed;

// Under the address sanitizer the resident size also counts its shadow of
// every byte, the guard zones around each block and the freed blocks it
// holds back from reuse: there the bound is held on what the screen keeps
// (operator new's count), and on the resident size only where it is the
// screen's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentBounded = false;
#else
constexpr bool kResidentBounded = true;
#endif

// The resident size now and at the most since the last resetResidentPeak,
// in bytes (0 where the system does not tell).
std::size_t residentBytes() {
    return std::size_t(benchsupport::statusKb("VmRSS")) << 10;
}
std::size_t residentPeak() {
    return std::size_t(benchsupport::statusKb("VmHWM")) << 10;
}
bool resetResidentPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

// One record set of `columns.size()` 1-byte integer columns and `records`
// records; cell c of record r is value(r, c).
Bytes oneByteSet(const std::string& info, const std::vector<std::string>& columns, std::uint32_t records,
                 const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& value) {
    const Bytes text = onebyte::textArea(info, columns);
    Bytes out;
    put32(out, std::uint32_t(columns.size()));
    for (std::uint32_t c = 0; c < columns.size(); ++c) {
        put32(out, 1); // an 8-bit integer
        put32(out, 1);
        put32(out, c);
    }
    put32(out, records);
    out.reserve(out.size() + std::size_t(records) * columns.size() + text.size() + 8);
    for (std::uint32_t r = 0; r < records; ++r)
        for (std::uint32_t c = 0; c < columns.size(); ++c)
            out.push_back(value(r, c));
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, 0);
    return out;
}

// `head` followed by a set of the columns that fills the answer (as many
// records as fit), and then `tail`.
Bytes filledAnswer(const Bytes& head, const std::string& info, const std::vector<std::string>& columns,
                   const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& value, const Bytes& tail = {}) {
    std::size_t fixed = head.size() + tail.size() + 4 + 12 * columns.size() + 4 + 4 + 4 +
                        onebyte::textArea(info, columns).size();
    const auto records = std::uint32_t((onebyte::kAnswerBytes - fixed) / columns.size());
    Bytes out = head;
    const Bytes set = oneByteSet(info, columns, records, value);
    out.insert(out.end(), set.begin(), set.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// A price that zig-zags over the byte's range: the line turns at every
// point and fills its column from top to bottom.
std::uint8_t zigzag(std::uint32_t r, std::uint32_t c) {
    return std::uint8_t((r * 37u + c * 11u) % 100u);
}

// A screen handed its answer: `steps` are the main loop's steps, each
// measured; `shown` tells what it shows of the answer. While `busy` holds
// after a step, the screen goes on in later turns of the loop: each turn is
// measured, and then the frame that draws it (`draw`).
struct Screen {
    std::vector<std::function<void()>> steps;
    std::function<std::size_t()> shown;
    std::function<void()> end;
    // Whether the screen still works on the answer on later turns of the
    // loop (long minutes read, a long marker set listed, a turn at a time),
    // and the frame that draws what those turns made.
    std::function<bool()> busy = {};
    std::function<void()> draw = {};
};

// The turns of the loop while the screen is busy, each measured: a probe
// queued behind each turn sees how long it took (ties run in the order
// they were queued, and a turn queues the next before the probe queues
// itself again), and counted in `turns`. Then the frame that draws what
// they made.
double longestTurn(const Screen& screen, std::size_t& turns) {
    if (!screen.busy || !screen.busy()) return 0;
    auto& loop = foundation::RunLoop::main();
    double longest = 0;
    auto last = std::chrono::steady_clock::now();
    std::function<void()> probe = [&] {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - last;
        longest = std::max(longest, spent.count());
        ++turns;
        if (screen.busy()) loop.schedule(0, probe);
        last = std::chrono::steady_clock::now();
    };
    loop.schedule(0, probe);
    while (screen.busy())
        loop.poll();
    loop.poll();
    const auto start = std::chrono::steady_clock::now();
    if (screen.draw) screen.draw();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return std::max(longest, spent.count());
}

struct Row {
    const char* name;
    std::function<Bytes()> answer;
    std::function<Screen(const Bytes&)> make;
};

// ---- The watch list in graph style

// The head of a mini chart's answer: the precision and previous close.
Bytes miniChartHead() {
    firmsim::RecordSet head("");
    head.column("precision", firmsim::FieldType::Int32).column("zrsp", firmsim::FieldType::Packed);
    head.row({std::int64_t{2}, firmsim::packDecimal(0.50, 3)});
    return firmsim::joinSets({head});
}

// A mini chart's answer whose head's code and name are texts ended by a
// zero byte, each declaring 3 MB, and a day of minutes.
Bytes miniChartOfZeroEndedHead() {
    Bytes out = RecordSetBuilder::zeroEndedTexts(1, 3'000'000);
    RecordSetBuilder minutes;
    minutes.column("hqtm", RecordSetBuilder::Int32).column("zjcj", RecordSetBuilder::Packed);
    for (int m = 0; m < 242; ++m)
        minutes.row({std::int64_t{930 + m}, RecordSetBuilder::packed(1040 + m % 20, 2)});
    const Bytes set = minutes.bytes();
    out.insert(out.end(), set.begin(), set.end());
    return out;
}

// The list's answer: one row, the stock of the mini chart.
Bytes oneRowList() {
    firmsim::RecordSet rows("");
    rows.column("code", firmsim::FieldType::Text).column("name", firmsim::FieldType::Unicode);
    rows.column("zjcj", firmsim::FieldType::Packed).column("zrsp", firmsim::FieldType::Packed);
    rows.column("exchid", firmsim::FieldType::Int32).column("classid", firmsim::FieldType::Int32);
    rows.row({std::string("600100"), std::string("同方股份"), firmsim::packDecimal(0.51, 3),
              firmsim::packDecimal(0.50, 3), std::int64_t{1}, std::int64_t{0}});
    return firmsim::joinSets({rows});
}

Screen watchList(const Bytes& body) {
    struct State {
        std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        std::shared_ptr<kpGridController> grid;
        std::unique_ptr<ui::Renderer> renderer;
        Bytes list = oneRowList();
        void listAnswer() {
            auto request = ZELRequest_Price::requestWithObserver(nullptr, 21);
            request->count = 15;
            request->makeURL();
            auto sets = ZELTCRS::buildMuTableTCRSWithData(list);
            auto result = std::dynamic_pointer_cast<ZELResponse_Price>(ZELReadAnswer(*request, *sets, list));
            if (result) grid->handlePriceReply(*result);
            window->layoutTree();
            renderer->render();
        }
        kpGridFashionPriceViewCell* card() const {
            for (auto* cell : grid->valueTable()->visibleCells())
                if (auto* c = dynamic_cast<kpGridFashionPriceViewCell*>(cell)) return c;
            return nullptr;
        }
    };
    auto s = std::make_shared<State>();
    ZELMenuInfo menu;
    menu.cm_menu_id = 21;
    menu.cm_menu_pid = -1;
    menu.cm_menu_link = "list?type=5&field=1|2|3|4&unlist=x|exchid|classid";
    ZELMenuTree::shared().loadMenuRecords({menu});
    s->grid = kpGridController::init(21, "排行", 0, true, true);
    s->window->setRootViewController(s->grid);
    s->window->makeKeyAndVisible();
    s->grid->viewWillAppear(false);
    s->renderer = std::make_unique<ui::Renderer>(*s->window, 2);
    s->renderer->renderAll();
    s->listAnswer();
    return Screen{{[s, &body] {
                       auto request = ZELRequest_Simplekmins::requestWithObserver(s->grid.get());
                       request->strCode = "600100";
                       request->market = 1;
                       auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
                       request->response = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
                       sets.reset();
                       s->grid->responds(*request);
                       s->window->layoutTree();
                       benchmark::DoNotOptimize(s->renderer->render());
                   },
                   // The list's next answer: the row takes its kept chart.
                   [s] { s->listAnswer(); }},
                  [s] {
                      auto* card = s->card();
                      return card && card->chartView().minArray() ? card->chartView().minArray()->size() : 0;
                  },
                  [s] {
                      s->window->setRootViewController(nullptr);
                      s->grid.reset();
                  }};
}

// ---- The detail page's intraday chart

// The demo's quote row, minutes and order book (sets 0 to 2 of the answer).
std::vector<Bytes> demoIntradaySets() {
    const auto* s = firmsim::demo::find("600100", 2);
    std::vector<Bytes> out;
    for (const auto& set : firmsim::demo::intradaySets(*s, 0)) {
        out.push_back(firmsim::joinSets({set}));
        if (out.size() == 3) break;
    }
    return out;
}

// An answer whose minutes (set 1) fill it: the demo's quote row and order
// book around minutes of the 1-byte columns.
Bytes intradayOfMinutes(const std::vector<std::string>& columns,
                        const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& value) {
    const auto sets = demoIntradaySets();
    return filledAnswer(sets[0], "hq.fs", columns, value, sets[2]);
}

// The demo's answer with a marker set that fills it.
Bytes intradayOfMarkers(const std::vector<std::string>& columns,
                        const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& value) {
    Bytes head;
    for (const Bytes& set : demoIntradaySets())
        head.insert(head.end(), set.begin(), set.end());
    return filledAnswer(head, "get xxld", columns, value);
}

// The detail page of the stock on its intraday chart: each step hands it
// the answer.
Screen detailPage(const Bytes& body, bool markers) {
    struct State {
        std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        std::shared_ptr<kpShowGoodsController> page;
        std::unique_ptr<ui::Renderer> renderer;
    };
    auto s = std::make_shared<State>();
    firmsim::demo::setFixedTime(1796884200);
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    // The asks for the markers' texts queue as they would on a line.
    manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    s->page =
        kpShowGoodsController::initWithStock(stockSelf::stockSelfWithCode("600100", 2, 0, std::string("华辰科技")));
    s->window->makeKeyAndVisible();
    s->window->setRootViewController(s->page);
    s->window->layoutTree();
    s->renderer = std::make_unique<ui::Renderer>(*s->window, 2);
    s->renderer->renderAll();
    s->page->sendPackage();
    auto step = [s, &body] {
        auto request = ZELRequest_StockFschart::requestWithObserver(s->page.get(), "600100", 2, 0, 999999999);
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        request->response = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
        sets.reset();
        s->page->responds(*request);
        s->window->layoutTree();
        benchmark::DoNotOptimize(s->renderer->render());
    };
    auto chart = [s]() -> kpPicCurView* {
        auto* cur = s->page->curController();
        return cur && cur->isViewLoaded() ? cur->curView() : nullptr;
    };
    return Screen{{step, step},
                  [chart, markers]() -> std::size_t {
                      auto* c = chart();
                      if (!c) return 0;
                      if (markers) return c->xxldArray().size();
                      return c->minsResult() ? c->minsResult()->size() : 0;
                  },
                  [s] {
                      s->page->cancelRefresh();
                      s->page->stopTimer();
                      s->window->setRootViewController(nullptr);
                      s->page.reset();
                      kpLocalData::clearEntries();
                      ZELManager::sharedZELManager().resetForTesting();
                      firmsim::demo::setFixedTime(std::nullopt);
                  },
                  // Long minutes are read, and long marker sets listed, over several turns.
                  [chart] {
                      auto* c = chart();
                      return c && (c->readingMinutes() || c->listingMarkers());
                  },
                  [s] {
                      s->window->layoutTree();
                      benchmark::DoNotOptimize(s->renderer->render());
                  }};
}

const Row kRows[] = {
    {"watch list in graph style, one row's mini chart of a point per byte",
     [] { return filledAnswer(miniChartHead(), "", {"zjcj"}, zigzag); },
     [](const Bytes& body) { return watchList(body); }},
    {"intraday chart, a minute per byte (price only)", [] { return intradayOfMinutes({"zjcj"}, zigzag); },
     [](const Bytes& body) { return detailPage(body, false); }},
    {"intraday chart, minutes of four 1-byte columns",
     [] {
         return intradayOfMinutes({"hqtm", "zjcj", "cjsl", "cjjj"}, [](std::uint32_t r, std::uint32_t c) {
             return c == 2 ? std::uint8_t(1 + r % 97) : zigzag(r, c);
         });
     },
     [](const Bytes& body) { return detailPage(body, false); }},
    {"intraday markers, one marker named in every record",
     [] { return intradayOfMarkers({"id"}, [](std::uint32_t, std::uint32_t) { return std::uint8_t(7); }); },
     [](const Bytes& body) { return detailPage(body, true); }},
    {"intraday markers, a different marker in every three bytes",
     [] {
         return intradayOfMarkers({"id", "date", "time"},
                                  [](std::uint32_t r, std::uint32_t c) { return std::uint8_t(r >> (8 * c)); });
     },
     [](const Bytes& body) { return detailPage(body, true); }},
    {"watch list in graph style, a mini chart whose head's texts end at a zero byte, declaring 3 MB",
     miniChartOfZeroEndedHead, [](const Bytes& body) { return watchList(body); }},
};

void BM_ChartScreenAnswer(benchmark::State& state) {
    const Row& row = kRows[state.range(0)];
    state.SetLabel(row.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    Settings().systemVersion = 6.1f;
    foundation::RunLoop::main().setVirtualClock(true);
    const Bytes body = row.answer();
    double held = 0, peak = 0, residentGrowth = 0, longest = 0;
    std::size_t shown = 0, turns = 0;
    const bool residentTold = resetResidentPeak();
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen = row.make(body);
        foundation::RunLoop::main().poll();
        const std::size_t before = benchsupport::bytesInUse();
        const std::size_t residentBefore = residentBytes();
        benchsupport::resetPeakBytes();
        resetResidentPeak();
        state.ResumeTiming();
        for (const auto& step : screen.steps) {
            const auto start = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            longest = std::max(longest, longestTurn(screen, turns));
        }
        state.PauseTiming();
        held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
        peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
        residentGrowth = std::max(residentGrowth, double(residentPeak()) - double(residentBefore));
        shown = screen.shown();
        screen.end();
        screen = {};
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    if (residentTold) state.counters["peak_rss_x"] = residentGrowth / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["shown"] = double(shown);
    state.counters["turns"] = double(turns);
    if (shown == 0) {
        state.SkipWithError("the screen shows nothing of the answer");
    } else if (held > kMostPeakTimes * size || peak > kMostPeakTimes * size ||
               (kResidentBounded && residentGrowth > kMostPeakTimes * size) ||
               (kStepTimed && longest > screenbound::kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, resident peak " +
                                    std::to_string(residentGrowth / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the screen took more than the answer's bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_ChartScreenAnswer)
    ->DenseRange(0, int(std::size(kRows)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
