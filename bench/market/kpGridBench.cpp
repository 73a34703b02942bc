// One refresh of a 15-row quote list (reply reading, rows and cell texts and
// colours, repainting the visible rows) and scrolling a 100-stock watch list
// (cells are reused: no allocation per scrolled row once the screen is full).
#include "../support/AllocationCounter.h"
#include "QuoteListScreen.h"

#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using benchmarket::quoteListAnswer;
using Screen = benchmarket::QuoteListScreen;

void BM_RefreshFifteenRowList(benchmark::State& state) {
    Screen screen(21, 15);
    ui::Renderer renderer(*screen.window, 1);
    const auto body = quoteListAnswer(15);
    screen.reply(body);
    renderer.renderAll();
    for (auto _ : state) {
        if (screen.reply(body) != 15) {
            state.SkipWithError("the list did not show the 15 rows");
            break;
        }
        benchmark::DoNotOptimize(renderer.render());
    }
    state.SetLabel("reply reading, rows, cell texts and colours, repaint of the visible rows");
}
BENCHMARK(BM_RefreshFifteenRowList)->Unit(benchmark::kMicrosecond);

void BM_ScrollHundredStockWatchList(benchmark::State& state) {
    ZxhqMenuId = 1;
    Screen screen(1, 100);
    if (screen.reply(quoteListAnswer(100)) != 100) {
        state.SkipWithError("the list did not show the 100 rows");
        return;
    }
    auto* table = screen.grid->valueTable();
    auto* names = screen.grid->nameTable();
    const double rowHeight = 40;
    const double maxY = table->contentSize().height - table->bounds().height();
    // One pass to fill the reuse pools.
    for (double y = 0; y <= maxY; y += rowHeight) {
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
        names->layoutIfNeeded();
    }
    double y = 0;
    std::size_t rows = 0;
    const std::size_t before = benchsupport::allocationCount();
    // Moving the offset lays out the visible rows of the value table, and
    // (mirrored) of the name table: rows that come into view take reused
    // cells. The full layout pass of the view tree is measured apart.
    for (auto _ : state) {
        y = y + rowHeight > maxY ? 0 : y + rowHeight;
        table->setContentOffset({0, y});
        ++rows;
    }
    const std::size_t allocated = benchsupport::allocationCount() - before;
    state.counters["allocs_per_row"] = double(allocated) / double(rows ? rows : 1);
    const std::size_t beforeLayout = benchsupport::allocationCount();
    for (int i = 0; i < 100; ++i) {
        y = y + rowHeight > maxY ? 0 : y + rowHeight;
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
        names->layoutIfNeeded();
    }
    state.counters["allocs_per_row_with_layout_pass"] = double(benchsupport::allocationCount() - beforeLayout) / 100;
    state.counters["cells"] = double(table->cellPoolSize() + names->cellPoolSize());
}
BENCHMARK(BM_ScrollHundredStockWatchList)->Unit(benchmark::kMicrosecond);

} // namespace
