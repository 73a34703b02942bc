// The stock detail page's refresh: reading a 31000/1 answer (quote row, a
// whole day of minutes, the order book, the markers), feeding the quote
// header, the bid/ask panel and the intraday chart, and repainting the
// window.
#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "firmsim/charts/DemoCharts.h"
#include "firmsim/charts/DemoPricePath.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpPicCurView.h"
#include "market/detail/kpPicCurController.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

namespace {

// range(0): 1 repaints after each answer, 0 only reads and feeds.
void BM_DetailPageRefresh(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    firmsim::demo::setFixedTime(1796884200);
    const auto* s = firmsim::demo::find("600100", 2);
    const std::vector<std::uint8_t> body = firmsim::joinSets(firmsim::demo::intradaySets(*s, 0));

    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    auto page = kpShowGoodsController::initWithStock(stockSelf::stockSelfWithCode("600100", 2, 0, std::string("华辰科技")));
    window->makeKeyAndVisible();
    window->setRootViewController(page);
    window->layoutTree();
    ui::Renderer renderer(*window, 2);
    renderer.renderAll();
    page->sendPackage(); // no connection: only decides the cache use

    for (auto _ : state) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        auto request = ZELRequest_StockFschart::requestWithObserver(page.get(), "600100", 2, 0, 999999999);
        auto answer = ZELResponse_StockFschart::make();
        answer->zelSet = std::move(*sets);
        request->response = answer;
        page->responds(*request);
        if (repaint) benchmark::DoNotOptimize(renderer.render());
    }
    if (!page->curController() || !page->curController()->curView()->minsResult())
        state.SkipWithError("the chart got no minutes");
    page->cancelRefresh();
    page->stopTimer();
    window->setRootViewController(nullptr);
    firmsim::demo::setFixedTime(std::nullopt);
}
BENCHMARK(BM_DetailPageRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
