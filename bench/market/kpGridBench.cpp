// One refresh of a 15-row quote list (reply reading, rows and cell texts and
// colours, repainting the visible rows) and scrolling a 100-stock watch list
// (cells are reused: no allocation per scrolled row once the screen is full).
#include "../support/AllocationCounter.h"
#include "../../tests/quote/RecordSetBuilder.h"

#include "foundation/RunLoop.h"
#include "market/kpGridController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

RecordSetBuilder::Bytes answer(int rows) {
    using B = RecordSetBuilder;
    B set;
    set.column("code", B::Text).column("name", B::WText);
    for (const char* p : {"zjcj", "zhd", "zdf", "zrsp", "jrkp", "zgcj", "zdcj"})
        set.column(p, B::Packed);
    set.column("cjsl", B::Int64)
        .column("cjje", B::Int64)
        .column("exchid", B::Int32)
        .column("classid", B::Int32);
    for (int r = 0; r < rows; ++r) {
        std::vector<B::Cell> row;
        row.emplace_back(std::in_place_type<std::string>, std::to_string(600000 + r) + ".1");
        row.emplace_back(std::in_place_type<std::string>, "演示股份");
        for (int p = 0; p < 7; ++p)
            row.emplace_back(B::packed(1000 + (r * 37 + p * 11) % 200 - 100, 2));
        for (std::int64_t v : {123456789LL + r, 987654321LL + r, 1LL, 0LL})
            row.emplace_back(v);
        set.row(std::move(row));
    }
    return B::body({set});
}

struct Screen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<kpGridController> grid;
    std::shared_ptr<ZELRequest_Price> request;

    explicit Screen(std::int32_t menuId) {
        foundation::RunLoop::main().setVirtualClock(true);
        ZELMenuInfo menu;
        menu.cm_menu_id = menuId;
        menu.cm_menu_pid = -1;
        menu.cm_menu_link = "list?type=5&field=1|2|3|4|5|8|9|10|11|6|7|16|17&unlist=x|exchid|classid";
        ZELMenuTree::shared().loadMenuRecords({menu});
        ZELMenuTree::shared().loadParamRecords({{"sort", "3^4^5^6^7^"}});
        grid = kpGridController::init(menuId, "排行", 0, false, true);
        window->setRootViewController(grid);
        window->makeKeyAndVisible();
        grid->viewWillAppear(false);
        request = ZELRequest_Price::requestWithObserver(nullptr, menuId);
        request->makeURL();
    }
    // Hands the answer to the list; answers how many rows it shows then.
    int reply(const RecordSetBuilder::Bytes& body) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        auto result =
            sets ? std::dynamic_pointer_cast<ZELResponse_Price>(ZELReadAnswer(*request, *sets)) : nullptr;
        if (!result) return 0;
        grid->handlePriceReply(*result);
        window->layoutIfNeeded();
        return grid->numberOfRowsInSection(*grid->valueTable(), 0);
    }
};

void BM_RefreshFifteenRowList(benchmark::State& state) {
    Screen screen(21);
    ui::Renderer renderer(*screen.window, 1);
    const auto body = answer(15);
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
    Screen screen(1);
    if (screen.reply(answer(100)) != 100) {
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
