// The fund lists against the demo fund book: accounts, today's orders,
// quotes and deals in a date range.
#include "FundOnFirmsim.h"

#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundBSSHView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundCancelTableView.h"
#include "trade/fund/FundDTListView.h"
#include "trade/fund/FundQueryViews.h"
#include "trade/support/RecordSetBuilder.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

using fundtest::FundOnFirmsimTest;

// Adds the page to the phone's window before its query starts. The call returns without waiting
// for the reply, so each test waits for rows or a logged request before it reads the list. The
// caller takes the page off the window when another is to be opened.
template <class Page>
std::shared_ptr<Page> openList(testsupport::PhoneWindow& phone) {
    auto page = std::make_shared<Page>(gfx::Rect{0, 76, 320, 340});
    phone.window->addSubview(page);
    page->prepareSomething();
    return page;
}

// Every fund list with the merged name-and-code column shows the fund's
// name under "基金名称" and its code under "基金代码", whatever the order
// of the two fields in the reply.
TEST(FundListRecipesTest, NameAndCodeStandUnderTheirOwnCaptions) {
    // Each recipe comes from a static function, so the merged column is checked without opening a
    // page or asking the counter.
    const struct {
        const char* page;
        TradeGridRecipe recipe;
    } pages[] = {
        {"FundOrderView", FundOrderView::recipe()},
        {"FundMarketView", FundMarketView::recipe()},
        {"FundCJView", FundCJView::recipe()},
        {"FundCCView", FundCCView::recipe()},
        {"FundCancelTableView", FundCancelTableView::recipe()},
        {"FundDTListView", FundDTListView::recipe()},
    };
    for (const auto& page : pages) {
        // The reply names ofcode before ofname, the reverse of the columns expected below, so a
        // recipe that merely followed the reply's order would fail here.
        const auto set = tradetest::recordSet({"poststr", "ofcode", "ofname", "tacode"},
                                              {{"1", "990101", "华夏成长", "98"}});
        const TradeGridRows rows(set, page.recipe);
        // Both ASSERT lines guard the indexing that follows: reading titles()[1] or row 0 needs
        // two titles and one row to be there.
        ASSERT_EQ(rows.rowCount(), 1) << page.page;
        ASSERT_GE(rows.titles().size(), 2u) << page.page;
        EXPECT_EQ(rows.titles()[0], "基金名称") << page.page;
        EXPECT_EQ(rows.text(0, 0), "华夏成长") << page.page;
        EXPECT_EQ(rows.titles()[1], "基金代码") << page.page;
        EXPECT_EQ(rows.text(0, 1), "990101") << page.page;
    }
}

TEST_F(FundOnFirmsimTest, TheFundListsShowTheBook) {
    auto accounts = openList<FundAccountView>(phone);
    ASSERT_TRUE(waitFor([&] { return accounts->rowCount() == 3; }));
    // The request names tacode in unlist, and the two title checks below look for the effect: the
    // locked bar holds just the company, and the scrolling bar has no TA代码 column.
    EXPECT_EQ(sent("500", "43", "unlist"), "|tacode|");
    phone.window->layoutIfNeeded();
    EXPECT_EQ(accounts->grid().lockTitleBar()->titles(), (std::vector<std::string>{"基金公司"}));
    const auto& titles = accounts->grid().titleBar().titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "TA代码"), 0);
    accounts->removeFromSuperview();

    auto quotes = openList<FundMarketView>(phone);
    ASSERT_TRUE(waitFor([&] { return quotes->rowCount() == 7; }));
    // Up to 20 rows are asked for from an empty poststr, the start of the list, and the demo book
    // answers with seven.
    EXPECT_EQ(sent("500", "50", "count"), "20");
    EXPECT_EQ(sent("500", "50", "poststr"), "");
    shot("fund-market-list");
    quotes->removeFromSuperview();

    // A redemption today is listed among today's orders.
    auto redeem = openList<FundBSSHView>(phone);
    // The field must be first responder for the typed digits to reach it. The wait on ofname then
    // holds the order back until the code's lookup has answered.
    redeem->ofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("990101"));
    ASSERT_TRUE(waitFor([&] { return !redeem->ofname().text().empty(); }));
    redeem->price().setText("300");
    // Old modals are dropped first, so that the 确定 pressed below belongs to this order's
    // confirmation.
    modals.clear();
    redeem->actionOK();
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    modals.press(0);
    redeem->removeFromSuperview();
    auto orders = openList<FundOrderView>(phone);
    ASSERT_TRUE(waitFor([&] { return orders->rowCount() == 1; }));
    EXPECT_EQ(orders->record(0).at("~business"), "赎回");
    // The 300 set in the form's price field is the quantity redeemed, and comes back with two
    // decimals.
    EXPECT_EQ(orders->record(0).at("orderqty"), "300.00");
    shot("fund-orders-list");
}

TEST_F(FundOnFirmsimTest, DealsFollowTheChosenRange) {
    auto deals = openList<FundCJView>(phone);
    // An empty list gives no row to wait for, so the logged request marks that the page has asked
    // for today's deals.
    ASSERT_TRUE(waitFor([&] { return sentCount("500", "42") == 1; }));
    EXPECT_EQ(deals->rowCount(), 0); // nothing confirmed today
    // Dates are whole numbers written year, month, day. November alone holds one deal; moving the
    // end to 20261210 adds a second, which therefore lies in the first ten days of December.
    deals->queryDate(deals->dateBar(), 20261101, 20261130);
    ASSERT_TRUE(waitFor([&] { return deals->rowCount() == 1; }));
    EXPECT_EQ(deals->record(0).at("ofcode"), "990101");
    deals->queryDate(deals->dateBar(), 20261101, 20261210);
    ASSERT_TRUE(waitFor([&] { return deals->rowCount() == 2; }));
    EXPECT_EQ(sent("500", "42", "enddate"), "20261210");
    // The wider range is asked from its beginning: poststr is empty again and does not carry on
    // from the previous answer.
    EXPECT_EQ(sent("500", "42", "poststr"), "");
    shot("fund-deals-list");
}

} // namespace

namespace {

TEST_F(FundOnFirmsimTest, AnOpenOrderIsCancelledAndItsCashFreed) {
    // A purchase placed earlier today, still open.
    auto purchase = openList<FundBSSGView>(phone);
    // The form's own fund list must have arrived before the code is typed; the later wait on
    // usableFunds shows that the fund's details have come too.
    ASSERT_TRUE(waitFor([&] { return !purchase->marketTableView().showArray().empty(); }));
    purchase->ofcode().becomeFirstResponder();
    ASSERT_TRUE(phone.driver->type("990202"));
    ASSERT_TRUE(waitFor([&] { return !purchase->usableFunds().text().empty(); }));
    purchase->price().setText("800");
    modals.clear();
    purchase->actionOK();
    ASSERT_TRUE(modals.press("确定"));
    ASSERT_TRUE(waitForAlert("委托已提交"));
    modals.press(0);
    purchase->removeFromSuperview();
    // The newest order stands last in the book, and its number is what the confirmation and the
    // cancel request must repeat.
    const std::string sno = funds().orders.back().sno;
    // Cash is counted in thousandths: the 800 entered takes 800000 off 100000000, which is
    // 100000.00 before the purchase.
    EXPECT_EQ(cash().available, 100000000 - 800000);

    auto list = openList<FundCancelTableView>(phone);
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 1; }));
    // Although orderdate is named in unlist, the record still carries it, because the cancel
    // request further down has to send it back.
    EXPECT_EQ(sent("500", "55", "unlist"), "|orderdate|");
    phone.window->layoutIfNeeded();
    const auto& locked = list->grid().lockTitleBar()->titles();
    EXPECT_EQ(locked.front(), "基金名称");
    shot("fund-cancel-list");
    modals.clear();
    list->rowSelected(0);
    ASSERT_TRUE(modals.last());
    EXPECT_EQ(modals.last()->title(), "基金撤单确认");
    EXPECT_EQ(modals.last()->message(),
              "操作类别:委托撤单\n基金代码:990202\n基金名称:鹭岑纯债A\n买卖标志:申购\n委托编号:" + sno);
    ASSERT_TRUE(modals.press("确认"));
    ASSERT_TRUE(waitForAlert("撤单请求已提交,委托序号为:"));
    EXPECT_EQ(sent("500", "37", "sno"), sno);
    // The record is read while the order is still listed; the test ends by waiting for an empty
    // list.
    EXPECT_EQ(sent("500", "37", "orderdate"), list->record(0).at("orderdate"));
    EXPECT_EQ(cash().available, 100000000);
    modals.press(0);
    // Two queries are expected, the one on opening and one after the cancel, so the row must have
    // gone by asking the counter again.
    ASSERT_TRUE(waitFor([&] { return list->rowCount() == 0 && sentCount("500", "55") == 2; }));
}

} // namespace
