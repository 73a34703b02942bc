// The query grid with a long reply: 500 rows of 12 fields (name and code in
// the locked column, ten scrolling fields of prices, quantities, dates and
// flags). Filling it measures every text for the column widths, lays it out
// and paints the visible page; scrolling lays out the rows that come into
// view with reused cells.
#include "../support/AllocationCounter.h"
#include "foundation/RunLoop.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/KTRichTableView.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Matched by position with the fields reply() appends to each row, so a title added, dropped or
// moved needs the same change there.
const std::vector<std::string> kTitles = {"证券名称", "证券代码", "操作",   "委托价格", "委托数量", "成交数量",
                                          "成交均价", "委托时间", "状态",   "委托编号", "股东代码", "撤单数量"};

// Every field is worked out from the row index alone, so each run gets the same texts. Row 8 reads
// 北岳能源, 600108, 买入, 12.08, 900, 800, 12.056, then 20261212 over 110844, 已报, 100008, 0011223344 and
// 0.
std::vector<std::vector<std::string>> reply(int rows) {
    const char* names[] = {"华辰科技", "北岳能源", "江临银行", "青禾医药", "远川电气", "明泰食品", "海岚港务"};
    std::vector<std::vector<std::string>> out;
    out.reserve(std::size_t(rows));
    // One buffer serves every formatted field, since emplace_back copies it into a string before
    // the next snprintf. The longest text, date and time, takes 15 characters and the terminator.
    char text[32];
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        row.reserve(12);
        row.emplace_back(names[r % 7]);
        std::snprintf(text, sizeof text, "6%05d", 100 + r);
        row.emplace_back(text);
        row.emplace_back(r % 3 ? "买入" : "卖出");
        std::snprintf(text, sizeof text, "%d.%02d", 4 + r % 40, r % 100);
        row.emplace_back(text);
        row.emplace_back(std::to_string((r % 50 + 1) * 100));
        row.emplace_back(std::to_string((r % 20) * 100));
        // Prices repeat after 200 rows, but these averages differ in all 500, because r * 7 modulo
        // 1000 does not repeat below r = 1000.
        std::snprintf(text, sizeof text, "%d.%03d", 4 + r % 40, (r * 7) % 1000);
        row.emplace_back(text);
        std::snprintf(text, sizeof text, "20261212\n%02d%02d%02d", 9 + r % 6, r % 60, (r * 13) % 60);
        row.emplace_back(text);
        row.emplace_back(r % 4 ? "已成" : "已报");
        row.emplace_back(std::to_string(100000 + r));
        row.emplace_back(r % 2 ? "A112233445" : "0011223344");
        row.emplace_back("0");
        out.push_back(std::move(row));
    }
    return out;
}

struct Screen {
    ui::Window window{gfx::Rect{0, 0, 320, 480}};
    std::shared_ptr<KTRichTableView> grid;

    Screen() {
        foundation::RunLoop::main().setVirtualClock(true);
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        window.setBackgroundColor(gfx::Color::black());
        makeGrid();
    }
    void makeGrid() {
        // Without this the window would keep the former grid as a subview beside the new one.
        if (grid) grid->removeFromSuperview();
        grid = ui::View::create<KTRichTableView>(gfx::Rect{0, 66, 320, 414}, KTRichTableView::kStyleLocked);
        grid->setStockMerge();
        window.addSubview(grid);
    }
    void fill(const std::vector<std::vector<std::string>>& rows) {
        grid->showMoreStyle(1);
        grid->fillWithData(kTitles, rows);
        grid->reloadTableView();
    }
};

// A new reply in a grid that has shown one before (the usual refresh).
void BM_FillFiveHundredRowsAndRenderThePage(benchmark::State& state) {
    Screen screen;
    ui::Renderer renderer(screen.window, 2);
    const auto rows = reply(500);
    // The first fill and the full paint stay outside the loop, so that each timed round is a
    // refresh with the same rows.
    screen.fill(rows);
    renderer.renderAll();
    for (auto _ : state) {
        screen.fill(rows);
        benchmark::DoNotOptimize(renderer.render());
    }
    state.SetLabel("500 rows x 12 fields: widths of every text, layout, visible page painted (2x)");
}
BENCHMARK(BM_FillFiveHundredRowsAndRenderThePage)->Unit(benchmark::kMillisecond);

// The first reply of a new grid: its cells, labels and text widths made.
void BM_FirstFillOfANewGrid(benchmark::State& state) {
    Screen screen;
    ui::Renderer renderer(screen.window, 2);
    const auto rows = reply(500);
    // Paints the window once while the grid is still empty, which keeps that first painting out of
    // the timed rounds.
    renderer.renderAll();
    for (auto _ : state) {
        // Removing the former grid and making the next are not timed; the fill and the render that
        // follow are.
        state.PauseTiming();
        screen.makeGrid();
        state.ResumeTiming();
        screen.fill(rows);
        benchmark::DoNotOptimize(renderer.render());
    }
    state.SetLabel("new grid: cells built, every text measured, visible page painted (2x)");
}
BENCHMARK(BM_FirstFillOfANewGrid)->Unit(benchmark::kMillisecond);

void BM_ScrollFiveHundredRows(benchmark::State& state) {
    Screen screen;
    screen.fill(reply(500));
    // Laid out before the row height, content size and bounds are read below, as the scroll range
    // depends on them.
    screen.window.layoutIfNeeded();
    ui::TableView& table = screen.grid->tableView();
    const double rowHeight = table.rowHeight();
    const double maxY = table.contentSize().height - table.bounds().height();
    for (double y = 0; y <= maxY; y += rowHeight) table.setContentOffset({0, y}); // fill the reuse pools
    double y = 0;
    std::size_t rows = 0;
    // Read after the warm-up pass, so the allocations that pass makes are not counted.
    const std::size_t before = benchsupport::allocationCount();
    for (auto _ : state) {
        // Goes back to the top when another row would pass the end: with rows of 40 and a maxY of
        // 100, y runs 0, 40, 80, 0. That jump counts as one row too, though it can change the
        // whole page.
        y = y + rowHeight > maxY ? 0 : y + rowHeight;
        table.setContentOffset({0, y});
        ++rows;
    }
    state.counters["allocs_per_row"] = double(benchsupport::allocationCount() - before) / double(rows ? rows : 1);
    state.SetLabel("one row up: both tables lay out the row coming into view with reused cells");
}
BENCHMARK(BM_ScrollFiveHundredRows)->Unit(benchmark::kMicrosecond);

} // namespace
