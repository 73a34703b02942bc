// The positions against the demo counter: the grid with its profit colours,
// the action list and the cost reset with its checks.
#include "StockOnFirmsim.h"

#include "shell/MyColor.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/stock/StockCCView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/GridRoom.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

using stocktest::StockOnFirmsim;

// Shows the customer's positions in a grid with a locked name column and works on them by tapping
// rows. A tap picks the row and, when the switch is on, brings up the action list, from which the
// cost reset leads through a price alert and a confirmation to the request and a fresh query.
// open() waits for the whole list first, so tests that change positions do so in the books before
// calling it. The last test builds the page itself over a fake network, since there no rows would
// come.
class StockCCViewTest : public StockOnFirmsim {
protected:
    // Counts the positions in the books and waits for as many rows, then lays out and lets a
    // second pass so that the cells are in place for a tap. The action list is switched on here,
    // and a test that wants it off has to say so afterwards.
    std::shared_ptr<StockCCView> open() {
        auto page = std::make_shared<StockCCView>(pageFrame);
        page->setM_hasChangePriceFun(true);
        phone.window->addSubview(page);
        const int held = int(customer().positions.size());
        EXPECT_TRUE(waitFor([&] { return page->rowCount() == held; }));
        phone.window->layoutIfNeeded();
        phone.advance(1);
        phone.window->layoutIfNeeded();
        return page;
    }
    // Taps the row in the locked column. A failed tap ends only this helper, and the test goes on
    // to its next check.
    void tapRow(StockCCView& page, int row) {
        ASSERT_TRUE(phone.driver->tap(page.grid().lockTableView()->cellForRowAtIndexPath({0, row})));
    }
    // Waits, because the cost alert need not be up the moment the action is pressed.
    bool costAlertShown() {
        return waitFor([&] { return modals.top() && modals.top()->title() == "重置成本"; });
    }
    // Gives the number of titles when the title is not found, so a caller has to compare the
    // result with that number before using it as a column.
    int columnOf(StockCCView& page, const std::string& title) {
        const auto& titles = page.grid().titleBar().titles();
        return int(std::find(titles.begin(), titles.end(), title) - titles.begin());
    }
};

TEST_F(StockCCViewTest, PositionsShowTheirProfitBySign) {
    // Set before the page opens, since the page takes its costs from the counter's answer. Prices
    // are in thousandths: 9000 is 9.000 and 1000 is 1.000.
    books->with([](firmsim::counter::Counter& c) {
        // 600100 bought above the market, 002111 below it.
        for (auto& p : c.customers().front().positions) p.costPrice = p.stkcode == "600100" ? 9000 : 1000;
    });
    auto page = open();
    EXPECT_EQ(sent("500", "3", "qryflag"), "1");
    EXPECT_EQ(page->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    const int profit = columnOf(*page, "浮动盈亏");
    ASSERT_LT(profit, int(page->grid().titleBar().titles().size()));
    for (int row = 0; row < 2; ++row) {
        auto* cell = dynamic_cast<KTRichRowCell*>(page->grid().tableView().cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        // The row's own code decides what is expected, so the test does not depend on the order in
        // which the counter lists the positions.
        const bool loss = page->record(row).at("stkcode") == "600100";
        EXPECT_TRUE(cell->fieldText(profit).starts_with(loss ? "-" : "")) << cell->fieldText(profit);
        // A loss is drawn in the fall colour and a gain in the rise colour.
        EXPECT_EQ(cell->fieldColor(profit), loss ? MyColor::rgbFall() : MyColor::rgbRise());
    }
    shot("stock-positions");
}

TEST_F(StockCCViewTest, ARowTapOffersTheActionsOnlyWhenSwitchedOn) {
    auto page = open();
    page->setM_hasChangePriceFun(false);
    modals.clear();
    tapRow(*page, 1);
    // The tapped row is remembered even while the switch is off; only the action list is held
    // back.
    EXPECT_EQ(page->m_nIndex(), 1);
    EXPECT_EQ(modals.count(), 0u);
    page->setM_hasChangePriceFun(true);
    tapRow(*page, 0);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "选择操作类型");
    EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"买入", "卖出", "调整成本价", "取消"}));
    // Without a trade menu the jumps do nothing.
    ASSERT_TRUE(modals.press("卖出"));
}

// A name of 21,000 characters: the name over its code keeps to half the
// grid, the figures are drawn beside it, and the row still offers its
// actions.
TEST_F(StockCCViewTest, AVeryLongNameLeavesTheFiguresTheirRoom) {
    std::string name;
    for (int i = 0; i < 21000; ++i) name += "汀";
    std::string code;
    books->with([&](firmsim::counter::Counter& c) {
        auto& held = c.customers().front().positions.front();
        held.stkname = name;
        // The code is kept to find the row again, as the place in the books need not be the place
        // in the grid.
        code = held.stkcode;
    });
    auto page = open();
    int row = 0;
    while (row < page->rowCount() && page->value(row, "stkcode") != code) ++row;
    ASSERT_LT(row, page->rowCount());
    EXPECT_EQ(page->value(row, "stkname"), name);
    // 160 is the half of the grid that the locked column may take, and the label checked below
    // must end within it.
    EXPECT_EQ(page->grid().lockedWidth(), 160);
    EXPECT_TRUE(tradetest::figuresShown(page->grid(), row, *phone.window));
    auto* locked = dynamic_cast<KTRichRowCell*>(page->grid().lockTableView()->cellForRowAtIndexPath({0, row}));
    ASSERT_NE(locked, nullptr);
    EXPECT_LE(locked->fieldLabel(0)->frame().maxX(), 160);
    // The locked cell holds the name as field 0 and the code as field 1, and the code must survive
    // beside a name of any length.
    EXPECT_EQ(locked->fieldText(1), code);
    shot("stock-positions-long-name");
    modals.clear();
    tapRow(*page, row);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "选择操作类型");
    EXPECT_EQ(page->m_nIndex(), row);
}

TEST_F(StockCCViewTest, TheCostResetRefusesPricesNotAboveZero) {
    auto page = open();
    tapRow(*page, 0);
    // Nothing typed, a bare point and zeros in several spellings are treated alike: each counts as
    // a price of 0.
    for (const char* typed : {"", "0", "0.", ".", "0.000"}) {
        ASSERT_TRUE(modals.press("调整成本价"));
        ASSERT_TRUE(costAlertShown());
        // Written straight into the field, past the keypad, so that each text reaches the check
        // exactly as listed.
        page->m_newPriceField()->setText(typed);
        ASSERT_TRUE(modals.press("确定"));
        ASSERT_NE(modals.last(), nullptr) << typed;
        EXPECT_EQ(modals.last()->message(), "调整价格不能为0") << typed;
        modals.press(0);
        // The refusal ends the whole action, so the next round has to start again from the action
        // list.
        tapRow(*page, 0);
    }
    // Looks at the log after all five rounds: none of them sent a cost reset.
    EXPECT_TRUE(server.log().entriesFor("500", "124").empty());
}

TEST_F(StockCCViewTest, ANewCostIsSentAndTheListAskedAgain) {
    auto page = open();
    const std::string code = page->record(0).at("stkcode");
    tapRow(*page, 0);
    ASSERT_TRUE(modals.press("调整成本价"));
    ASSERT_TRUE(costAlertShown());
    page->showKeyBoard(page->m_newPriceField());
    for (const char* key : {"5", ".", "2", "5"}) {
        // The keypad is the content of the last alert and is looked up anew for each key.
        auto* keypad = modals.last()->content<UICustomKeyBoard>();
        ASSERT_NE(keypad, nullptr);
        ASSERT_TRUE(phone.driver->tap(keypad->keyWithTitle(key)));
    }
    EXPECT_EQ(page->m_newPriceField()->text(), "5.25");
    // Finishes the typing, after which the cost alert's own button can be pressed.
    page->onKeyPressed("OK");
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "调整成本价确认");
    // The old cost in the question is the one the grid holds now; the new one is shown as it was
    // typed, without filling up decimals.
    EXPECT_EQ(modals.last()->message(), "确认要把" + page->record(0).at("stkname") + "[" + code + "]参考成本从" +
                                            page->record(0).at("profitprice") + "修改为5.25吗？");
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("修改成本价的请求已提交"));
    EXPECT_EQ(sent("500", "124", "costprice"), "5.25");
    EXPECT_EQ(sent("500", "124", "stkcode"), code);
    // The 5.25 that was sent is kept by the counter in thousandths, as 5250.
    EXPECT_EQ(position(customer(), code)->costPrice, 5250);
    // Counted before the alert is closed, because closing it is what makes the page ask for its
    // list again; exactly one more query must follow.
    const auto queries = server.log().entriesFor("500", "3").size();
    modals.press(0);
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("500", "3").size() == queries + 1; }));
    // The new list brings the cost with three decimals, so the 5.25 typed comes back as 5.250.
    ASSERT_TRUE(waitFor([&] { return page->record(0).at("profitprice") == "5.250"; }));
}

} // namespace

namespace {

TEST_F(StockCCViewTest, ATransportFailureReadsInPlainBrackets) {
    tradetest::FakeTradeNetwork net;
    auto page = std::make_shared<StockCCView>(pageFrame);
    phone.window->addSubview(page);
    modals.clear();
    // Fails the query the page sent by itself when it came on screen. The code 4 is put in
    // brackets after the text.
    ASSERT_TRUE(net.fail(page->queryKey(), {"网络中断", 4}));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(modals.last()->message(), "网络中断 [4]");
}

} // namespace
