#pragma once

// A quote list in a phone-sized window for the benchmarks, and answers of
// rows as the demo server sends them: a menu whose link names the server's
// columns, the list made for it and the request it sends.
#include "../../tests/quote/RecordSetBuilder.h"

#include "foundation/RunLoop.h"
#include "market/kpGridController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace benchmarket {

// `rows` quote rows of 13 columns: code, name, seven prices, volume, amount,
// exchange and class.
inline RecordSetBuilder::Bytes quoteListAnswer(int rows) {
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
        row.emplace_back(std::in_place_type<std::string>, std::to_string(600000 + r % 400000) + ".1");
        row.emplace_back(std::in_place_type<std::string>, "演示股份");
        for (int p = 0; p < 7; ++p)
            row.emplace_back(B::packed(1000 + (r * 37 + p * 11) % 200 - 100, 2));
        for (std::int64_t v : {123456789LL + r, 987654321LL + r, 1LL, 0LL})
            row.emplace_back(v);
        set.row(std::move(row));
    }
    return B::body({set});
}

struct QuoteListScreen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<kpGridController> grid;
    std::shared_ptr<ZELRequest_Price> request;

    // The list of a menu, asking for `count` rows as the list does (a page
    // of 15, the watch list its stocks).
    QuoteListScreen(std::int32_t menuId, std::int32_t count) {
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
        request->count = count;
        request->makeURL();
    }
    // Hands an answer's body to the list as the main loop does (split, read,
    // taken, laid out); answers how many rows it shows then.
    int reply(const RecordSetBuilder::Bytes& body) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        auto result =
            sets ? std::dynamic_pointer_cast<ZELResponse_Price>(ZELReadAnswer(*request, *sets, body)) : nullptr;
        if (result) grid->handlePriceReply(*result);
        window->layoutIfNeeded();
        return grid->numberOfRowsInSection(*grid->valueTable(), 0);
    }
};

} // namespace benchmarket
