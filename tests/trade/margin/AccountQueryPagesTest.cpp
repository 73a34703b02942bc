// The funds, shareholder accounts, delivery and statement pages against the
// demo counter: their exact requests, the columns they hide, and the
// delivery notes paged by 40.
#include "../stock/StockOnFirmsim.h"

#include "firmsim/counter/IpoBook.h"
#include "foundation/Date.h"
#include "trade/framework/KTRichTitleBar.h"
#include "market/RukRefreshTableHeaderView.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeUnavailablePage.h"
#include "trade/margin/MarginTradePages.h"
#include "trade/margin/SMStockAccountView.h"
#include "trade/margin/SMStockJiaogeView.h"
#include "trade/margin/SMStockUserMoneyView.h"
#include "trade/margin/SMStockZJLSView.h"
#include "trade/stock/StockCJView.h"
#include "trade/stock/StockOrderView.h"

namespace {

using stocktest::StockOnFirmsim;

// Opens the account query pages on the demo counter and checks the requests they send, the rows
// they take in and the titles they show. Where a test needs past deals or subscriptions, it writes
// them into the counter's books before it opens the page. The funds and shareholder pages ask as
// soon as they are built; the delivery and statement pages are started with prepareSomething().
// Titles are split between a locked bar and a scrolling one, and a hidden column is missing from
// the scrolling titles. Dates are counted back from now, with kDay as a day in seconds.
constexpr double kDay = 86400;

// Goes through the date picker's own text so that the number matches the dates the pages send, for
// the books as well as for the expected requests.
std::int32_t dayBefore(int days) {
    return foundation::text::intValue(
        UISelectDateView::dateText(foundation::Date::now().addingTimeInterval(-kDay * days)));
}

bool has(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

class AccountQueryPagesTest : public StockOnFirmsim {
protected:
    // Leaves prepareSomething() to the caller, so that a test can tell a page that asks when built
    // from one that waits.
    template <class Page, class... Args>
    std::shared_ptr<Page> open(Args... args) {
        auto page = std::make_shared<Page>(pageFrame, args...);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
    // Deals of the customer on the days before today, in its first account.
    void pastDeals(int count, int daysBack) {
        books->with([&](firmsim::counter::Counter& c) {
            auto& customer = c.customers().front();
            for (int i = 0; i < count; ++i) {
                firmsim::counter::Deal deal;
                deal.matchcode = "D" + std::to_string(1000 + i);
                deal.ordersno = "O" + std::to_string(1000 + i);
                deal.matchdate = std::to_string(dayBefore(daysBack));
                deal.matchtime = "100000";
                deal.fundid = customer.mainFund().fundid;
                deal.secuid = customer.accounts.front().secuid;
                deal.stkcode = "600100";
                deal.stkname = "华辰科技";
                deal.bsflag = i % 2 ? "S" : "B";
                // Money is held in thousandths: 4500 is 4.50, and 100 shares come to 450.00, or
                // 450000. The lottery test below shows the same scale, where 12500 reads 12.50.
                deal.price = 4500;
                deal.quantity = 100;
                deal.amount = 450000;
                customer.deals.push_back(deal);
            }
        });
    }
    // The footer may be missing or merely hidden; both mean that no further page is offered.
    bool offersMore(SMTradeQueryView& page) {
        auto* more = page.grid().refreshBottomView();
        return more && !more->isHidden();
    }
};

TEST_F(AccountQueryPagesTest, FundsAndAccountsAskWhenBuilt) {
    auto funds = open<SMStockUserMoneyView>();
    // One row per currency of the fund account.
    const auto cash = customer().mainFund().cash;
    ASSERT_TRUE(waitFor([&] { return funds->rowCount() == int(cash.size()); }));
    EXPECT_EQ(funds->grid().lockTitleBar()->titles(), (std::vector<std::string>{"币种"}));
    EXPECT_EQ(funds->grid().getRowData(0)->front(), "人民币");
    EXPECT_EQ(funds->record(0).at("fundavl"), firmsim::counter::formatMoney(cash.at("0").available));
    shot("account-funds");
    funds->removeFromSuperview();

    auto accounts = open<SMStockAccountView>();
    ASSERT_TRUE(waitFor([&] { return accounts->rowCount() > 0; }));
    EXPECT_EQ(sent("500", "100", "unlist"), "|market|secuidtype|");
    EXPECT_EQ(accounts->rowCount(), int(customer().accounts.size()));
    EXPECT_TRUE(has(accounts->grid().titleBar().titles(), "股东代码"));
    EXPECT_FALSE(has(accounts->grid().titleBar().titles(), "市场代码"));
    shot("account-shareholders");
}

TEST_F(AccountQueryPagesTest, AccountsHideTheirCodesEvenWhenTheCounterSendsThem) {
    // This reply ignores the request's unlist and sends market and secuidtype anyway, so it is the
    // page that must drop them. The shareholder code moves to the locked bar, which leaves at most
    // one title to scroll.
    server.handlers().set("500", "100", [](const firmsim::Call&) {
        firmsim::RecordSet set;
        set.column("secuid", firmsim::FieldType::Unicode, "股东代码")
            .column("market", firmsim::FieldType::Unicode, "市场代码")
            .column("secuidtype", firmsim::FieldType::Unicode, "账户类型");
        set.row({"A112233445", "1", "0"});
        return firmsim::Reply::ok({set});
    });
    auto accounts = open<SMStockAccountView>();
    ASSERT_TRUE(waitFor([&] { return accounts->rowCount() == 1; }));
    EXPECT_EQ(accounts->grid().lockTitleBar()->titles(), (std::vector<std::string>{"股东代码"}));
    EXPECT_TRUE(accounts->grid().titleBar().titles().size() <= 1);
}

TEST_F(AccountQueryPagesTest, DeliveryNotesComeFortyAPage) {
    // 45 deals fill one page of 40 and leave 5 for a second. Two days back lies inside the default
    // range, which runs from seven days ago to today.
    pastDeals(45, 2);
    auto page = open<SMStockJiaogeView>(0);
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "126"), 0); // the sub-menu asks
    page->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 40; }));
    EXPECT_EQ(sent("500", "126", "strdate"), std::to_string(dayBefore(7)));
    EXPECT_EQ(sent("500", "126", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    EXPECT_EQ(sent("500", "126", "count"), "40");
    EXPECT_EQ(sent("500", "126", "qryFlag"), "1");
    EXPECT_EQ(sent("500", "126", "poststr"), "");
    EXPECT_EQ(sent("500", "126", "rzrq"), "<absent>");
    EXPECT_TRUE(offersMore(*page));
    EXPECT_EQ(page->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    EXPECT_FALSE(has(page->grid().titleBar().titles(), "定位串"));
    shot("account-delivery");

    page->queryMoreType(1);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 45; }));
    // The position sent for the next page is the number of rows already held. The new rows are
    // appended, so record 40 is the first of them, deal 1000 + 40, and with all 45 in nothing more
    // is offered.
    EXPECT_EQ(sent("500", "126", "poststr"), "40");
    EXPECT_EQ(page->record(40).at("matchcode"), "D1040");
    EXPECT_FALSE(offersMore(*page));

    // A new range starts again from its first page.
    const auto now = foundation::Date::now();
    page->dateBar().setStartDate(now.addingTimeInterval(-kDay * 3), now);
    page->dateBar().queryData();
    // The third answer follows those for the first page and the next page. Waiting for it matters
    // because sent() could otherwise still show the "40" of the second request. The deals of two
    // days ago are in the three-day range too, so 40 rows return.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "126") == 3; }));
    EXPECT_EQ(sent("500", "126", "poststr"), "");
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 40; }));
}

TEST_F(AccountQueryPagesTest, DeliveryTypesAskTheirFunction) {
    struct Case {
        int type;
        const char* sfunc;
        const char* rzrq;
    };
    for (const Case& c : {Case{0, "126", "<absent>"}, Case{1, "23", "<absent>"}, Case{2, "25", "<absent>"},
                          Case{3, "126", "1"}}) {
        SCOPED_TRACE(c.type);
        // Types 0 and 3 share function 126 and differ in rzrq, so the tally is not zero when type
        // 3 starts: it has to go from 1 to 2.
        const int before = answered("500", c.sfunc);
        auto page = open<SMStockJiaogeView>(c.type);
        page->prepareSomething();
        ASSERT_TRUE(waitForAnswer([&] { return answered("500", c.sfunc) == before + 1; }));
        EXPECT_EQ(sent("500", c.sfunc, "rzrq"), c.rzrq);
        EXPECT_EQ(sent("500", c.sfunc, "count"), "40");
        page->removeFromSuperview();
    }
}

TEST_F(AccountQueryPagesTest, AllotmentNumbersAndLotteryResultsOfTheSubscriptions) {
    books->with([](firmsim::counter::Counter& c) {
        auto& customer = c.customers().front();
        // The two orders are alike but for their number. The allotment page gives a row for each,
        // the first with 3000 / 1000 = 3 numbers, while the lottery page lists a single result for
        // the pair.
        for (const char* number : {"1002", "1003"}) {
            firmsim::counter::Order order;
            order.ordersno = number;
            order.orderdate = std::to_string(dayBefore(1));
            order.secuid = "A112233445";
            order.market = firmsim::counter::kMarketShanghaiA;
            order.stkcode = "780100";
            order.stkname = "演示新股";
            order.bsflag = "B";
            order.orderType = firmsim::counter::IpoBook::kOrderType;
            order.price = 12500;
            order.quantity = 3000;
            customer.orders.push_back(order);
        }
    });
    auto numbers = open<SMStockJiaogeView>(1);
    numbers->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return numbers->rowCount() == 2; }));
    EXPECT_EQ(numbers->record(0).at("numbers"), "3"); // one number per 1000 shares in Shanghai
    EXPECT_EQ(numbers->record(0).at("firstno"), "101002000");
    numbers->removeFromSuperview();

    auto lottery = open<SMStockJiaogeView>(2);
    lottery->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return lottery->rowCount() == 1; }));
    EXPECT_EQ(lottery->record(0).at("matchqty"), "1000");
    EXPECT_EQ(lottery->record(0).at("matchprice"), "12.50");
}

TEST_F(AccountQueryPagesTest, CreditStatementCoversTheWeekWithNameAndCodeMerged) {
    pastDeals(2, 3);
    auto page = open<SMStockZJLSView>();
    page->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 2; }));
    EXPECT_EQ(sent("500", "54", "strdate"), std::to_string(dayBefore(7)));
    EXPECT_EQ(page->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
    // The code is still the second cell of the row though its title is gone from the scrolling
    // bar, so cells in the row data must not be counted by the visible titles.
    EXPECT_EQ(page->grid().getRowData(0)->at(1), "600100");
    EXPECT_FALSE(has(page->grid().titleBar().titles(), "证券代码"));
    EXPECT_TRUE(has(page->grid().titleBar().titles(), "资金余额"));
    shot("margin-statement");
}

TEST_F(AccountQueryPagesTest, MenuEntriesBuildTheirPages) {
    RegisterMarginTradePages();
    const std::vector<SubViewMethod> pages = {
        SubViewMethod("SMQueryCreditView"), SubViewMethod("SMQueryHadPCView"), SubViewMethod("SMQueryPCView"),
        SubViewMethod("SMQueryBDView"), SubViewMethod("SMQueryDBPView"), SubViewMethod("SMStockUserMoneyView"),
        SubViewMethod("SMStockAccountView"), SubViewMethod::withType("SMStockJiaogeView", 3),
        SubViewMethod("SMStockZJLSView"), SubViewMethod::withType("SMVoteOrderView", 0),
        SubViewMethod("SMQueryVoteListView"), SubViewMethod("SMQueryVoteView"), SubViewMethod("SMQueryVoteResultView")};
    for (const auto& recipe : pages) {
        auto page = TradePageRegistry::make(recipe, pageFrame);
        EXPECT_NE(page, nullptr) << recipe.className();
        // A page that cannot be built may come as the placeholder rather than as null, so both are
        // ruled out. This check alone would pass on null, since casting a null pointer gives null.
        EXPECT_EQ(std::dynamic_pointer_cast<TradeUnavailablePage>(page), nullptr) << recipe.className();
    }
    // The credit menu's orders and deals are the ordinary pages.
    EXPECT_NE(std::dynamic_pointer_cast<StockOrderView>(
                  TradePageRegistry::make(SubViewMethod("SMStockOrderView"), pageFrame)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<StockCJView>(
                  TradePageRegistry::make(SubViewMethod("SMStockCJHisView"), pageFrame)), nullptr);
    // The registry is shared by the whole process, so it is reset here to keep these registrations
    // out of other tests.
    TradePageRegistry::resetForTesting();
}

} // namespace
