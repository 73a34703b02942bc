// The research page, the F10 page, the diagnosis page's pictures and a news
// column's headline list handed an 8 MiB answer of two shapes each, as the
// main loop hands one: the body split into record sets, the answer read, the
// screen's responds, then the window laid out and drawn. Reported per screen
// and shape: the memory held once the screen shows the answer and at the
// most while the step ran, as multiples of the answer's size, and the time
// of the step.
#include "../support/AllocationCounter.h"
#include "OneByteAnswerShapes.h"
#include "ScreenBounds.h"

#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/KTUIResearchInfoController.h"
#include "market/kpF10Controller.h"
#include "market/kpStockDiagnosisController.h"
#include "news/KTUITitleNewsController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/stockSelf.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace onebyte;

constexpr double kMostHeldTimes = 32;

using screenbound::kStepTimed;

// A screen in a phone-sized window, drawn once before the answer comes;
// `request` makes the request whose answer it is handed.
struct Screen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> controller;
    std::function<std::shared_ptr<ZELBaseRequest>()> request;
    std::function<std::size_t()> shown; // what the screen shows of the answer
};

struct ScreenKind {
    const char* name;
    std::string info;                 // the information text its answer carries
    std::vector<std::string> columns; // the columns it reads, the first the one of the records
    std::function<Screen()> make;
};

std::shared_ptr<stockSelf> demoStock() {
    return stockSelf::stockSelfWithCode("600000", 1, 1, std::string("浦发银行"));
}

const ScreenKind kScreens[] = {
    {"research page",
     "get GongSiYanJiuSuLan",
     {"title", "pid", "pdate", "psource", "typj"},
     [] {
         auto page = std::make_shared<KTUIResearchInfoController>();
         page->setStock(demoStock());
         auto* p = page.get();
         return Screen{nullptr, page,
                       [p] { return ZELRequest_StockReports::requestWithObserver(p, "600000"); },
                       [p] { return p->tableView()->tableViewTitle().visibleCells().size(); }};
     }},
    {"F10 page",
     "",
     {"content"},
     [] {
         auto page = std::make_shared<kpF10Controller>();
         page->setStock(demoStock());
         auto* p = page.get();
         return Screen{nullptr, page,
                       [p] {
                           return ZELRequest_F10_XXLD_Content::requestWithObserver(p, "600000", 1, "9",
                                                                                   "20240102");
                       },
                       [p] { return p->textView()->text().size(); }};
     }},
    {"diagnosis page's pictures",
     "get GeGuZhenDuan",
     {"TPNR", "GPDM", "ZQLX", "SCLX", "CXLX", "TPGS"},
     [] {
         auto page = std::make_shared<kpStockDiagnosisController>();
         page->setStockCode(std::string("600000"));
         auto* p = page.get();
         return Screen{nullptr, page,
                       [p] {
                           return ZELRequest_StockZhenduanDetailed::requestWithObserver(p, "600000",
                                                                                       "link:x?a=1");
                       },
                       // Its three sections, each a picture or the words of its wait.
                       [] { return std::size_t(3); }};
     }},
    {"news headline list (a page of 12)",
     "",
     {"title", "pid", "pdate", "digest"},
     [] {
         auto page = std::make_shared<KTUITitleNewsController>("要闻");
         auto* p = page.get();
         return Screen{nullptr, page,
                       [p] {
                           InfolistMenuId = 40;
                           return ZELRequest_News::requestWithObserver(p, 40, 1, 12);
                       },
                       [p] { return p->data() ? p->data()->size() : 0; }};
     }},
};

// Screen r (state.range(0) / 2) with shape s (state.range(0) % 2): one-byte
// records, or one-byte columns.
void BM_InfoScreenAnswerOf8MiB(benchmark::State& state) {
    const ScreenKind& kind = kScreens[state.range(0) / 2];
    const bool records = state.range(0) % 2 == 0;
    state.SetLabel(std::string(kind.name) + ", " +
                   (records ? "one 1-byte column, a record per byte" : "1-byte columns, 63-byte names"));
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(true);
    const Bytes body = records ? oneByteRecords(kind.info, kind.columns.front())
                               : oneByteColumns(kind.info, kind.columns);
    double held = 0, peak = 0, longest = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round a fresh screen, drawn once empty: what it holds then is
        // what the app held before the answer.
        Screen screen = kind.make();
        screen.window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        screen.window->setRootViewController(screen.controller);
        screen.window->makeKeyAndVisible();
        screen.window->layoutTree();
        auto renderer = std::make_unique<ui::Renderer>(*screen.window, 1);
        renderer->renderAll();
        auto request = screen.request();
        const std::size_t before = benchsupport::bytesInUse();
        benchsupport::resetPeakBytes();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        {
            auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
            request->response = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
        }
        if (request->response) {
            auto* controller = dynamic_cast<ZELQuoteObserver*>(screen.controller.get());
            if (controller) controller->responds(*request);
        }
        request->response.reset();
        screen.window->layoutTree();
        benchmark::DoNotOptimize(renderer->render());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;

        state.PauseTiming();
        longest = std::max(longest, spent.count());
        held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
        peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
        shown = screen.shown();
        renderer.reset();
        screen.window->setRootViewController(nullptr);
        request.reset();
        screen = {};
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["shown"] = double(shown);
    if (shown == 0) {
        state.SkipWithError("the screen shows nothing of the answer");
    } else if (held > kMostHeldTimes * size || peak > 2 * kMostHeldTimes * size || (kStepTimed && longest > screenbound::kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the screen took more than the answer's bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_InfoScreenAnswerOf8MiB)
    ->DenseRange(0, 2 * int(std::size(kScreens)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
