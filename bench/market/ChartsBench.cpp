// The K-line page's chart: drawing it whole (120 candles, three moving
// averages and the pane), moving the cross-hair (only the overlay is drawn;
// the chart and the pane are copied from their kept pictures), and reading a
// 31000/22 answer of 120 bars with ten indicators into bars and indicator
// values.
#include "firmsim/charts/DemoCharts.h"
#include "firmsim/DemoData.h"
#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpPicHisView.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELStock.h"
#include "shell/GlobalConfig.h"
#include "ui/Event.h"
#include "ui/Renderer.h"
#include "ui/Touch.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

namespace {

// Times painting the K-line chart, dragging a touch across it, and feeding one day-bar answer into
// a chart. The answer's sets have fixed roles by position: set 0 becomes the header, and those
// from index 2 on go to setHisData once the header is in place. Both drawing benchmarks share a
// Page, which loads and paints everything before the timed loop, while the reading one uses a bare
// chart with no window. The painting and reading benchmarks report an error when the bar count is
// not 120.
ZELTCRS::List answerSets(const std::vector<std::string>& indicators) {
    const auto* s = firmsim::demo::find("600114", 2);
    auto sets = ZELTCRS::buildMuTableTCRSWithData(firmsim::joinSets(
        firmsim::demo::klineSets(*s, firmsim::demo::Period::Day, 120, indicators)));
    return sets ? *sets : ZELTCRS::List{};
}

// Copies one row, the set's first, into a stock row by pairing each column's name with its text,
// then builds the header from that.
std::shared_ptr<kpLineGoodsInfo> headerOf(ZELTCRS& set) {
    ZELStock row;
    // The fields are optional, so they must exist before the loop pushes into them.
    row.fields.emplace();
    set.fetchFirst();
    for (int i = 0; i < set.fieldCount(); ++i)
        row.fields->push_back(ZELField{set.getFieldNameAtIndex(i), ZELColumnText(set, i)});
    return kpLineGoodsInfo::initWithObject(&row);
}

// A phone window with the K-line chart of a demo stock, all 120 bars in
// view (the narrowest bars), the pane showing `pane`.
struct Page {
    // Members are built in declaration order, so the window must stay above the renderer that is
    // constructed from it.
    ui::Window window{gfx::Rect{0, 0, 320, 480}};
    std::shared_ptr<kpPicHisView> chart = ui::View::create<kpPicHisView>(gfx::Rect{0, 20, 320, 440});
    ui::Renderer renderer{window, 2};

    explicit Page(std::int32_t pane) {
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        Settings().systemVersion = 6.1f;
        window.setBackgroundColor(gfx::Color::black());
        window.addSubview(chart);
        chart->setBackgroundColor(std::nullopt);
        chart->setPortraitSource([] { return true; });
        chart->setStock(stockSelf::stockSelfWithCode("600114", 2, 0, std::string("华辰科技")));
        chart->setIndTypeIndex(pane);
        auto sets = answerSets(firmsim::demo::paneIndicatorSets());
        chart->setgoodsInfo(headerOf(*sets[0]));
        for (std::size_t i = 2; i < sets.size(); ++i)
            chart->setHisData(sets[i].get());
        chart->updateResult();
        chart->zoomOut();
        chart->zoomOut();
        // One full paint here keeps the first drawing out of the timed loops.
        renderer.renderAll();
    }
};

void BM_KlineChartRender(benchmark::State& state) {
    Page page(std::int32_t(state.range(0)));
    // The shown bars run from first up to but not including last, so the difference is their
    // count.
    if (page.chart->last() - page.chart->first != 120) state.SkipWithError("not all 120 bars in view");
    for (auto _ : state) {
        page.chart->redraw();
        benchmark::DoNotOptimize(page.renderer.render());
    }
}
// Pane 0 is the volume, 1 MACD.
BENCHMARK(BM_KlineChartRender)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_KlineCrossHairMove(benchmark::State& state) {
    Page page(0);
    auto touch = std::make_shared<ui::Touch>();
    auto send = [&](ui::TouchPhase phase, double x) {
        const gfx::Point p = page.chart->convertPointTo({x, double(page.chart->topP + 60)}, nullptr);
        if (phase == ui::TouchPhase::Began)
            touch->setLocation(p);
        else
            touch->moveTo(p);
        touch->setPhase(phase);
        touch->setWindow(&page.window);
        ui::Event event(ui::EventType::Touches, 0);
        event.addTouch(touch);
        page.window.sendEvent(event);
    };
    send(ui::TouchPhase::Began, page.chart->pos2X(40));
    page.renderer.render();
    int i = 0;
    for (auto _ : state) {
        // Sweeps bars 41 to 100 and wraps: i = 59 gives bar 100, i = 60 gives 41 again. No two
        // moves in a row land on the same bar, the first included, since the touch began on 40.
        send(ui::TouchPhase::Moved, page.chart->pos2X(41 + (i++ % 60)));
        benchmark::DoNotOptimize(page.renderer.render());
    }
    send(ui::TouchPhase::Ended, page.chart->pos2X(40));
}
BENCHMARK(BM_KlineCrossHairMove)->Unit(benchmark::kMicrosecond);

void BM_KlineAnswerReading(benchmark::State& state) {
    const auto sets = answerSets(firmsim::demo::paneIndicatorSets());
    kpPicHisView chart(gfx::Rect{0, 0, 320, 440});
    chart.setgoodsInfo(headerOf(*sets[0]));
    for (auto _ : state) {
        for (std::size_t i = 2; i < sets.size(); ++i)
            chart.setHisData(sets[i].get());
        benchmark::DoNotOptimize(chart.kIndArray().size());
    }
    // The same chart takes the answer every round, so these counts also fail if repeated readings
    // pile up instead of replacing.
    if (chart.klineArray().size() != 120 || chart.kIndArray().size() != 11) state.SkipWithError("not read whole");
}
BENCHMARK(BM_KlineAnswerReading)->Unit(benchmark::kMicrosecond);

} // namespace
