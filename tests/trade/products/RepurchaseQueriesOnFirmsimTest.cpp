// The 澄盈宝 query lists against the demo counter.
#include "ProductShots.h"
#include "firmsim/counter/ProductBook.h"
#include "shell/kpMCSegmentControl.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/products/hvrBusinessRuleView.h"
#include "trade/products/hvrBuyGuideTableView.h"
#include "trade/products/hvrBuyGuideView.h"
#include "trade/products/hvrEntrustQueryView.h"
#include "trade/products/hvrQualityQueryBase.h"
#include "trade/products/hvrUnexpiredEntrustTableView.h"
#include "trade/products/hvrUnexpiredEntrustView.h"
#include "trade/stock/StockOnFirmsim.h"
#include "ui/TextView.h"

namespace {

// The application's quote log-on comes before any trade request: its
// session request tells the server the session key, so that the first sealed
// request of a test is read, not answered "session expired" (after which a
// one-try request is never sent again).
template <class Wait>
void openSessionFirst(Wait&& waitFor) {
    // The network object serves as its own observer, since no page exists yet to receive the
    // answer. The wait ends when a session token is present.
    auto& network = ZELNetwork::network();
    network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
    ASSERT_TRUE(waitFor([] { return ZELCurrentSessionToken().has_value(); }));
}

class RepurchaseQueriesOnFirmsimTest : public stocktest::StockOnFirmsim {
protected:
    void SetUp() override {
        StockOnFirmsim::SetUp();
        // Runs after the base class's SetUp, and before any test body can open a page and send a
        // request.
        openSessionFirst(waitFor);
    }
    template <class Page>
    std::shared_ptr<Page> show() {
        // Unlike a fixture that collects its pages, this one keeps none: the caller owns the page
        // and takes it off the window at the end of the test. The layout pass comes before the
        // page starts its query.
        auto page = ui::View::create<Page>(pageFrame);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        page->prepareSomething();
        return page;
    }
};

} // namespace

// The page has two grids behind one segment control. Switching hides one and shows the other, and
// the bookings are asked for only then.
TEST_F(RepurchaseQueriesOnFirmsimTest, OrdersAndBookingsFillTheirOwnGrids) {
    auto page = show<hvrEntrustQueryView>();
    ASSERT_TRUE(waitFor([&] { return page->table().rowCount() == 2; }));
    EXPECT_EQ(sent("500", "153", "market"), "0");
    // Hidden fields never become columns.
    for (const auto& title : page->table().titleBar().titles()) {
        EXPECT_NE(title, "");
        EXPECT_NE(title, "产品代码");
    }
    EXPECT_TRUE(phone.driver->renderPng(productShotPath("hvr-orders.png")));
    page->segmentControl().setSelectedSegmentIndex(1);
    // The test calls the change handler itself after setting the index, in place of a tap on the
    // control.
    page->segmentValueChange();
    EXPECT_TRUE(page->table().isHidden());
    EXPECT_FALSE(page->largeTable().isHidden());
    // Exactly one booking query is expected. Its reply has no rows, so the wait looks at the log
    // and not at the grid, and the order grid must still hold its two rows.
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("500", "218").size() == 1; }));
    EXPECT_EQ(sent("500", "218", "prebooktype"), "2");
    EXPECT_EQ(page->largeTable().rowCount(), 0);
    EXPECT_EQ(page->table().rowCount(), 2);
    page->removeFromSuperview();
}

TEST_F(RepurchaseQueriesOnFirmsimTest, PledgeAndDiscountPagesShowEveryField) {
    struct Case {
        std::shared_ptr<hvrQualityQueryBase> page;
        const char* function;
        int rows;
    } cases[] = {{show<hvrQualityInfoQueryView>(), "264", 2}, {show<hvrQualityDiscountRateView>(), "265", 3}};
    for (auto& c : cases) {
        ASSERT_TRUE(waitFor([&] { return c.page->table().rowCount() == c.rows; })) << c.function;
        EXPECT_FALSE(server.log().entriesFor("500", c.function).empty());
        c.page->removeFromSuperview();
    }
}

TEST_F(RepurchaseQueriesOnFirmsimTest, BusinessRulesBreakLinesAtBackslashN) {
    // In the source, the doubled backslash gives the two characters backslash and n, which
    // ruleText turns into one line break. A real line break passes unchanged.
    EXPECT_EQ(hvrBusinessRuleView::ruleText("一\\n二"), "一\n二");
    EXPECT_EQ(hvrBusinessRuleView::ruleText("一\n二"), "一\n二");
    auto page = show<hvrBusinessRuleView>();
    ASSERT_TRUE(waitFor([&] { return !page->textView().text().empty(); }));
    EXPECT_EQ(page->textView().text().find("\\n"), std::string::npos);
    EXPECT_NE(page->textView().text().find("\n二、"), std::string::npos);
    EXPECT_EQ(sent("100", "97", "market"), "0");
    page->removeFromSuperview();
}

TEST_F(RepurchaseQueriesOnFirmsimTest, AnErrorSetAfterTheRulesDoesNotHideThem) {
    // A copy of the original handler, taken before it is replaced, supplies the real rules; the
    // error set is appended after them, so the text must appear and no modal may open.
    const firmsim::Handler rules = *server.handlers().find("100", "97");
    server.handlers().set("100", "97", [rules](const firmsim::Call& call) {
        firmsim::Reply reply = rules(call);
        reply.sets.push_back(firmsim::RecordSet::error("附加说明暂不可用"));
        return reply;
    });
    auto page = show<hvrBusinessRuleView>();
    ASSERT_TRUE(waitFor([&] { return !page->textView().text().empty(); }));
    EXPECT_EQ(modals.count(), 0u);
    page->removeFromSuperview();
}

// Every 澄盈宝 list locks the product's name over its code: the buy guide's
// offers, the unexpired contracts and the orders.
TEST_F(RepurchaseQueriesOnFirmsimTest, EveryListShowsTheProductsNameOverItsCode) {
    // A separate demo book supplies the expected names, so the grids are not compared with their
    // own data.
    const auto book = firmsim::counter::ProductBook::demo();
    const auto nameOf = [&](const std::string& code) {
        const auto* product = book.offer(code);
        // An unknown code yields a text that contains the code, so a cell showing something other
        // than a product code fails with a readable message.
        return product ? product->prodname : "(no product's code: " + code + ")";
    };
    auto guide = show<hvrBuyGuideView>();
    auto unexpired = show<hvrUnexpiredEntrustView>();
    auto orders = show<hvrEntrustQueryView>();
    const struct {
        const char* list;
        // A reference into a page, valid because the three page pointers above outlive the table.
        KTRichTableView& grid;
        int rows;
    } lists[] = {{"买入指引", guide->tableView().grid(), 4},
                 {"未到期查询", unexpired->tableView().grid(), 2},
                 {"委托查询", orders->table(), 2}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.list);
        ASSERT_TRUE(waitFor([&] { return list.grid.rowCount() == list.rows; }));
        // A layout pass follows the arrival of the rows, so that the cells fetched below are in
        // place.
        phone.window->layoutIfNeeded();
        for (int row = 0; row < list.rows; ++row) {
            // The cast gives null both for a missing cell and for one of another class; the
            // assertion stops the test before either is used.
            auto* cell = dynamic_cast<KTRichRowCell*>(
                list.grid.lockTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0)));
            ASSERT_NE(cell, nullptr) << row;
            // Field 0 is the upper text, the name, and field 1 the code below it. The code read
            // from the cell is looked up in the book, so swapped fields would fail too.
            EXPECT_EQ(cell->fieldText(0), nameOf(cell->fieldText(1))) << "row " << row;
        }
    }
    guide->removeFromSuperview();
    unexpired->removeFromSuperview();
    orders->removeFromSuperview();
}
