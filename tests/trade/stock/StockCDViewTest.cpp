// Order cancel against the demo counter: the open orders, single and batch
// cancels and what the counter gives back.
#include "StockOnFirmsim.h"

#include "firmsim/counter/StockOrders.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/stock/StockCDView.h"
#include "ui/Button.h"

namespace {

using stocktest::StockOnFirmsim;

// Places buy orders directly in the counter's books, opens the cancel page over them and cancels
// one or all. Marks made by tapping rows or by the select-all button decide what the cancel button
// does: with none it asks for a row, with one it shows the order's details, with several it sends
// a batch. After a cancel the closed alert brings a new list, and the tests then compare the
// customer's orders and frozen cash in the books.
class StockCDViewTest : public StockOnFirmsim {
protected:
    // Buys that stay open: at the lower limit, under the market.
    void openOrders(int count) {
        // Orders go in through the counter's own placing, which freezes the cash for them, so the
        // cancel tests can check that it is given back.
        books->with([&](firmsim::counter::Counter& c) {
            auto& customer = c.customers().front();
            const auto* security = firmsim::counter::findSecurity("600100");
            for (int i = 0; i < count; ++i) {
                firmsim::counter::OrderTicket ticket;
                ticket.secuid = "A112233445";
                ticket.market = firmsim::counter::tradeMarketOf(*security);
                ticket.stkcode = "600100";
                ticket.bsflag = "B";
                // Each order has its own size, 100, 200, 300 and so on, so a row can be told by
                // its quantity: row 1 is the order of 200.
                ticket.quantity = 100 * (i + 1);
                ticket.price = firmsim::counter::limitDown(*security);
                std::string error;
                // An empty order number means the order was refused, with the reason in the error
                // text. The assertion leaves the lambda only.
                ASSERT_FALSE(firmsim::counter::placeOrder(c, customer, customer.mainFund(), ticket, &error).empty())
                    << error;
            }
        });
    }
    // The caller says how many rows to expect, and the page is laid out once they are there so
    // that they can be tapped.
    std::shared_ptr<StockCDView> open(int rows) {
        auto page = std::make_shared<StockCDView>(pageFrame);
        phone.window->addSubview(page);
        EXPECT_TRUE(waitFor([&] { return page->rowCount() == rows; }));
        phone.window->layoutIfNeeded();
        phone.advance(1);
        phone.window->layoutIfNeeded();
        return page;
    }
    void mark(StockCDView& page, int row) {
        ASSERT_TRUE(phone.driver->tap(page.grid().lockTableView()->cellForRowAtIndexPath({0, row})));
    }
};

TEST_F(StockCDViewTest, NothingMarkedAsksForARow) {
    auto page = open(0);
    // With no rows the button still turns to its other title, but nothing is marked, and so the
    // cancel below asks for a row.
    page->selectAllRecord();
    EXPECT_EQ(page->m_selectAllBtn().titleForState(ui::ControlState::Normal), "全不选中");
    page->cancelBtnClicked();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), "请至少选择一条数据.");
    EXPECT_TRUE(server.log().entriesFor("500", "7").empty());
}

TEST_F(StockCDViewTest, OneMarkedOrderIsConfirmedAndCancelled) {
    openOrders(2);
    auto page = open(2);
    shot("stock-cancel-list");
    mark(*page, 1);
    page->cancelBtnClicked();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "委托撤单确认");
    // The row is compared only until the alert is closed: closing it loads a new list, in which
    // this order no longer appears.
    const auto& row = page->record(1);
    EXPECT_EQ(modals.last()->message(), "股东代码:A112233445\n操作类型:委托撤单\n证券名称:华辰科技\n证券代码:600100\n"
                                        "委托价格:" + row.at("orderprice") + "\n委托数量:200\n委托类型:买入\n委托序号:" +
                                            row.at("ordersno"));
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"确认", "取消"}));
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("撤单申请已提交"));
    EXPECT_EQ(sent("500", "7", "ordersno"), row.at("ordersno"));
    EXPECT_EQ(sent("500", "7", "secuid"), "A112233445");
    EXPECT_EQ(sent("500", "7", "market"), "");
    modals.press(0);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 1; }));
    // The mark goes with the cancelled row and does not pass to the order that moves into view.
    EXPECT_TRUE(page->markedRows().empty());
    const auto after = customer();
    // The books keep the cancelled order with its 200 noted as cancelled, so the orders can still
    // be reached by their place.
    EXPECT_EQ(after.orders[1].cancelled, 200);
    const auto& cash = after.fundAccounts.front().cash.at("0");
    // What stays frozen is exactly the share of the first order, which is still open.
    EXPECT_EQ(cash.frozen, after.orders[0].frozenAmount);
    EXPECT_EQ(cash.available, cash.balance - cash.frozen);
}

TEST_F(StockCDViewTest, MarkedOrdersAreCancelledTogether) {
    openOrders(3);
    auto page = open(3);
    page->selectAllRecord();
    EXPECT_EQ(page->markedRows(), (std::vector<int>{0, 1, 2}));
    page->cancelBtnClicked();
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), "确定要撤销选中所有委托?");
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("批量撤单"));
    EXPECT_EQ(modals.last()->message(), "批量撤单\n成功数量:3\n失败数量:0");
    EXPECT_EQ(sent("500", "180", "count"), "3");
    // The order numbers go in one request, in row order with commas between them. They are
    // compared before the alert is closed, while the rows still exist.
    EXPECT_EQ(sent("500", "180", "snos"),
              page->record(0).at("ordersno") + "," + page->record(1).at("ordersno") + "," +
                  page->record(2).at("ordersno"));
    modals.press(0);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 0; }));
    // The toggle keeps its title over the new list.
    EXPECT_EQ(page->m_selectAllBtn().titleForState(ui::ControlState::Normal), "全不选中");
    // The three orders were all that held cash back, so cancelling them leaves nothing frozen.
    EXPECT_EQ(customer().fundAccounts.front().cash.at("0").frozen, 0);
}

} // namespace
