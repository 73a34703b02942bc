// A view keeps what it draws: given a row, a stock or a chart's indicator
// lists, it draws them the same after their owner let them go (a list that
// took a newer answer, a page that took another stock, a chart that was
// closed). The quote list's stored watch-list entries are driven through
// the list itself (kpGridControllerTest).
#include <gtest/gtest.h>

#include "DrawnInk.h"
#include "MarketTestSupport.h"
#include "market/charts/kpIndView.h"
#include "market/detail/kpQuoteWDCellView.h"
#include "market/detail/kpQuoteWudangView.h"
#include "market/kpGridColumnLayout.h"
#include "market/kpGridNameView.h"
#include "market/kpGridPriceView.h"
#include "shell/DrawingFunctions.h"
#include "shell/kpField.h"
#include "ui/Renderer.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace viewskeep {

using Drawer = std::function<void(gfx::Context&)>;

// Each call builds a separate row with equal values, so two views can have different owners and
// still must draw the same picture. The numbers agree with each other: 4.49 - 4.50 = -0.01, which
// is -0.22 percent of 4.50.
std::shared_ptr<ZELStock> quoteRow() {
    auto row = std::make_shared<ZELStock>();
    row->fields = std::vector<ZELField>{
        {"code", std::string("600100")}, {"name", std::string("华辰科技")}, {"zjcj", std::string("4.49")},
        {"zdf", std::string("-0.22")},   {"zhd", std::string("-0.01")},     {"zrsp", std::string("4.50")},
        {"zgcj", std::string("4.55")},   {"zdcj", std::string("4.40")},     {"wb", std::string("12.5")},
        {"sj1", std::string("0.00")},    {"sl1", std::string("0")},         {"sj2", std::string("4.51")},
        {"sl2", std::string("120000")},  {"bj1", std::string("4.49")},      {"bl1", std::string("98700")}};
    return row;
}

std::shared_ptr<stockSelf> plainStock() {
    return std::make_shared<stockSelf>("600100", 2, 0, std::string("华辰科技"));
}

// Five columns of 60 each; `graph` switches the row views from list style to the card style.
kpGridColumnLayout listLayout(bool graph) {
    kpGridColumnLayout layout;
    layout.fashionStyle = graph;
    layout.fieldsCount = 5;
    layout.fieldsWidths.fill(60);
    return layout;
}

// Gives a view data whose only other holder is `owner`; answers how to
// draw the view.
using Maker = std::function<Drawer(std::shared_ptr<void>& owner)>;

// One view under test. The width and height are those of the surface it is drawn on, and of the
// area in which its ink is compared.
struct Case {
    const char* view;
    double w, h;
    Maker make;
};

// The drawer holds the view but not its data. Once the owner lets go, the data lives on only if
// the view itself kept it.
Drawer drawing(const std::shared_ptr<ui::View>& view) {
    return [view](gfx::Context& ctx) { view->drawRect(ctx, view->bounds()); };
}

// A row view of the quote list given a row of the last answer.
template <class RowView>
Maker quoteListRow(double w, double h, bool graph) {
    // Width, height and style are captured by value, as the maker runs long after quoteListRow has
    // returned. The local `row` ends with the call, which leaves `owner` and whatever the view
    // holds.
    return [=](std::shared_ptr<void>& owner) {
        auto row = quoteRow();
        owner = row;
        auto view = ui::View::create<RowView>(gfx::Rect{0, 0, w, h});
        view->setGrid(listLayout(graph));
        view->setBasicPrice(row);
        return drawing(view);
    };
}

// Each maker runs twice: one owner is held to the end as the reference, the other is dropped
// before anything is drawn. A view that only borrowed its data would then draw something else, or
// read freed memory.
TEST(ViewsKeepWhatTheyDrawTest, AViewDrawsTheSameAfterTheOwnerOfItsDataLetItGo) {
    markettest::PhoneWindow phone;
    const Case cases[] = {
        {"kpGridPriceView in list style", 320, 40, quoteListRow<kpGridPriceView>(320, 40, false)},
        {"kpGridPriceView as a graph card", 136, 46, quoteListRow<kpGridPriceView>(136, 46, true)},
        {"kpGridNameView", 90, 40, quoteListRow<kpGridNameView>(90, 40, false)},
        {"kpField kept by its drawer", 120, 30,
         [](std::shared_ptr<void>& owner) -> Drawer {
             auto row = quoteRow();
             owner = row;
             auto field = std::make_shared<kpField>();
             field->setFont(2);
             field->setQuoteValue(row, "zjcj");
             return [field](gfx::Context& ctx) {
                 // drawAt takes no context, so the scope makes ctx the current one while the field
                 // draws.
                 GraphicsContextScope scope(ctx);
                 field->drawAt(2, 2, 0);
             };
         }},
        {"kpQuoteWDCellView (an empty first ask of a market 2 stock)", 120, 25,
         [](std::shared_ptr<void>& owner) -> Drawer {
             auto stock = plainStock();
             owner = stock;
             auto view = ui::View::create<kpQuoteWDCellView>(gfx::Rect{0, 0, 120, 25});
             view->setRowIndex(5);
             // No one outside the view holds this quote row in either run. The owner is the stock,
             // so the stock is what the two runs differ in.
             view->setQuoteResult(quoteRow());
             view->setStock(stock);
             return drawing(view);
         }},
        {"kpQuoteWudangView", 120, 264,
         [](std::shared_ptr<void>& owner) -> Drawer {
             auto stock = plainStock();
             owner = stock;
             auto table = ui::View::create<kpQuoteWudangView>(gfx::Rect{0, 0, 120, 264});
             table->setQuoteResult(quoteRow());
             table->setStock(stock);
             return [table](gfx::Context& ctx) {
                 // The reload happens at drawing time, after the owner may have let go, so the
                 // rows are filled from what the table kept. drawView then paints the table with
                 // its subviews, where a bare drawRect would leave the cells out.
                 table->reloadData();
                 table->layoutIfNeeded();
                 ui::Renderer::drawView(*table, ctx, table->frame());
             };
         }},
        {"kpIndView (a pane of indicator lists)", 320, 86,
         [](std::shared_ptr<void>& owner) -> Drawer {
             auto lists = std::make_shared<kpIndDictionary>();
             kpIndList macd(3);
             for (std::size_t i = 0; i < macd.size(); ++i) {
                 // The first value runs -90, 10, 110 over the three entries, so it changes sign
                 // between the first and the second. The fourth value is flagged 0, unlike the
                 // other three.
                 macd[i].plInd = {std::int64_t(100 * i) - 90, 80, -40, 0};
                 macd[i].nIsTechCorrect = {1, 1, 1, 0};
             }
             (*lists)["MACD"] = macd;
             owner = lists;
             auto page = ui::View::create<kpIndView>(gfx::Rect{0, 0, 320, 86});
             page->setIndType(2);
             page->setgoodsInfo(0, 1000, 2);
             page->setKlineArray(lists);
             page->left = 61;
             page->first = 0;
             // Matches the three entries of `macd`, starting with entry 0; more would reach past
             // the end of the list.
             page->pages = 3;
             page->perDayWidth = 6;
             return drawing(page);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        std::shared_ptr<void> kept, dropped;
        const Drawer drawKept = c.make(kept);
        const Drawer drawDropped = c.make(dropped);
        // Dropped before the first drawing, so a view that fetches its data only when it paints is
        // caught too.
        dropped.reset();
        const auto expected = markettest::drawnOn(c.w, c.h, drawKept);
        const auto drawn = markettest::drawnOn(c.w, c.h, drawDropped);
        const auto ink = markettest::inkIn(*expected, 0, c.w, 0, c.h);
        // Some ink must be there, or two blank pictures would count as equal.
        EXPECT_NE(std::count_if(ink.begin(), ink.end(), [](float v) { return v > 0; }), 0);
        // Compared exactly, without a tolerance: the same code draws equal values on surfaces of
        // the same size.
        EXPECT_EQ(markettest::inkIn(*drawn, 0, c.w, 0, c.h), ink);
    }
}

} // namespace viewskeep
