// The orders, deals and statement pages against the demo counter: the day's
// lists, a date range paged by pulling, the bar's date checks and the
// statement's columns; and the side colours of every list coloured by side.
#include "StockOnFirmsim.h"

#include "firmsim/counter/StockOrders.h"
#include "foundation/Date.h"

#include <array>
#include <optional>
#include <set>
#include "shell/MyColor.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/stock/StockCDView.h"
#include "trade/stock/StockCJView.h"
#include "trade/stock/StockOrderView.h"
#include "trade/stock/StockSummaryRecipe.h"
#include "trade/stock/StockZJLSView.h"
#include "trade/support/RecordSetBuilder.h"

namespace {

using stocktest::StockOnFirmsim;

// Fills the counter's books with deals and orders of past days, opens a query page and compares
// its requests and rows with what was put in. The fixture's query() sets a range on the page's
// date bar and asks for it; open() only puts the page on screen. Some pages ask for the day's list
// by themselves, and the tests wait for that answer before sending a range; others stay quiet
// until prepareSomething() or a range is given. The last test needs no counter and runs the colour
// rules of the lists over rows built by hand.
constexpr double kDay = 86400;

// Gives the tests past deals and orders, dates counted back from today and a way to ask for a
// range. The rows go straight into the first customer's record, without passing through the
// counter's order placing.
class StockQueryPagesTest : public StockOnFirmsim {
protected:
    // Deals on the days before today, oldest first.
    void pastDeals(int count) {
        books->with([&](firmsim::counter::Counter& c) {
            auto& customer = c.customers().front();
            for (int i = 0; i < count; ++i) {
                firmsim::counter::Deal deal;
                deal.matchcode = "H" + std::to_string(100 + i);
                deal.ordersno = "O" + std::to_string(100 + i);
                // The days repeat in threes: deals 0, 1 and 2 fall 3, 2 and 1 days back, and deal
                // 3 is 3 days back again. Twenty-seven deals therefore put nine on each day.
                deal.matchdate = std::to_string(dayBefore(3 - i % 3));
                deal.matchtime = "100000";
                deal.fundid = customer.mainFund().fundid;
                deal.secuid = "A112233445";
                deal.stkcode = "600100";
                deal.stkname = "华辰科技";
                // Even numbers are buys and odd ones sells, so an even count has as many of one as
                // of the other.
                deal.bsflag = i % 2 ? "S" : "B";
                deal.price = 4500;
                deal.quantity = 100;
                // Price and amount are in thousandths: 100 shares at 4.500 make 450.000.
                deal.amount = 450000;
                customer.deals.push_back(deal);
            }
        });
    }
    // Orders on the days before today, oldest first: order i is "W<100 + i>",
    // placed at 10:00 plus i minutes.
    void pastOrders(int count) {
        books->with([&](firmsim::counter::Counter& c) {
            auto& customer = c.customers().front();
            for (int i = 0; i < count; ++i) {
                firmsim::counter::Order order;
                order.ordersno = "W" + std::to_string(100 + i);
                // The same cycle of three days as for the deals, so the order numbers rise in the
                // order of the books and not by date.
                order.orderdate = std::to_string(dayBefore(3 - i % 3));
                // Adding 100 moves the time on by one minute: order 1 is at 100100. This gives
                // real times for the first 60 orders only.
                order.ordertime = std::to_string(100000 + i * 100);
                order.fundid = customer.mainFund().fundid;
                order.secuid = "A112233445";
                order.stkcode = "600100";
                order.stkname = "华辰科技";
                order.bsflag = i % 2 ? "S" : "B";
                order.orderType = order.bsflag;
                order.price = 4500;
                order.quantity = 100;
                order.matched = 100;
                customer.orders.push_back(order);
            }
        });
    }
    // The order numbers of the rows shown, in order.
    static std::vector<std::string> ordersShown(const StockOrderView& page) {
        std::vector<std::string> numbers;
        for (int row = 0; row < page.rowCount(); ++row) {
            const auto& record = page.record(row);
            const auto it = record.find("ordersno");
            // A row without the field gives an empty text, which then shows up as a difference in
            // the comparison.
            numbers.push_back(it == record.end() ? "" : it->second);
        }
        return numbers;
    }
    // The day as a number in the form the date bar uses, reckoned from the phone's clock and not
    // from the counter's.
    static std::int32_t dayBefore(int days) {
        return foundation::text::intValue(
            UISelectDateView::dateText(foundation::Date::now().addingTimeInterval(-kDay * days)));
    }
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = std::make_shared<Page>(pageFrame);
        phone.window->addSubview(page);
        phone.window->layoutIfNeeded();
        return page;
    }
    // Both ends are counted in days before now: 3 and 0 ask for the last three days and today, 1
    // and 1 for yesterday alone. A single reading of the clock serves both ends.
    void query(StockDateQueryView& page, int startDaysBack, int endDaysBack) {
        const auto now = foundation::Date::now();
        page.dateBar().setStartDate(now.addingTimeInterval(-kDay * startDaysBack),
                                    now.addingTimeInterval(-kDay * endDaysBack));
        // Runs the bar's own check of the range first; a range that fails it is never asked for.
        page.dateBar().queryData();
    }
};

TEST_F(StockQueryPagesTest, TheDaysOrdersAskEveryRowWithoutPaging) {
    auto page = open<StockOrderView>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "8") == 1; }));
    // The position field carries this literal word, while the field of that name, checked below,
    // stays empty because there is no row to go on from.
    EXPECT_EQ(sent("500", "8", "position"), "poststr");
    EXPECT_EQ(sent("500", "8", "count"), "9999");
    EXPECT_EQ(sent("500", "8", "qryflag"), "1");
    EXPECT_EQ(sent("500", "8", "poststr"), "");
    EXPECT_FALSE(page->isHistory());
}

TEST_F(StockQueryPagesTest, ADealRangeIsPagedByPulling) {
    pastDeals(27);
    auto page = open<StockCJView>();
    // Waits for the day's list that the page asks for by itself, so that its answer cannot arrive
    // in the middle of the range query.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "9") == 1; }));
    query(*page, 3, 0);
    // Twenty of the 27 deals make the first page; the other seven come with the next pull.
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 20; }));
    EXPECT_TRUE(page->isHistory());
    EXPECT_EQ(sent("500", "10", "strdate"), std::to_string(dayBefore(3)));
    EXPECT_EQ(sent("500", "10", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    EXPECT_EQ(sent("500", "10", "count"), "20");
    EXPECT_EQ(page->grid().titleBar().titles().front(), "成交时间");
    page->queryMoreType(0); // a pull-down does nothing
    page->queryMoreType(1);
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 27; }));
    // The 20 is the position of the last row shown, from which the next page goes on.
    EXPECT_EQ(sent("500", "10", "poststr"), "20");
    // Two answers in all, one for the range and one for the pull-up, so the pull-down really asked
    // nothing.
    EXPECT_EQ(answered("500", "10"), 2);
    shot("stock-deals-range");

    // A new range starts from empty rows: yesterday alone is history too.
    query(*page, 1, 1);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "10") == 3; }));
    EXPECT_EQ(sent("500", "10", "poststr"), "");
    // Nine of the 27 deals fall on yesterday. They replace the earlier rows instead of being added
    // to them.
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 9; }));
}

// A deal's time cell is its date over its time: the day's list dates it by
// the day's answer, a range by the history answer's own date field.
TEST_F(StockQueryPagesTest, EachDealShowsItsDateOverItsTime) {
    // Today by the counter's clock, which decides the day's list.
    const std::string today = firmsim::counter::demoDate();
    // This day is reckoned from the phone's clock, as the date bar reckons it, because it is asked
    // for through the bar.
    const std::string past = std::to_string(dayBefore(2));
    books->with([&](firmsim::counter::Counter& c) {
        auto& customer = c.customers().front();
        const std::array<std::array<std::string, 3>, 2> deals = {
            {{"H901", today, "093100"}, {"H902", past, "141500"}}};
        for (const auto& [code, date, time] : deals) {
            firmsim::counter::Deal deal;
            deal.matchcode = code;
            deal.ordersno = "O" + code;
            deal.matchdate = date;
            deal.matchtime = time;
            deal.fundid = customer.mainFund().fundid;
            deal.secuid = "A112233445";
            deal.stkcode = "600100";
            deal.stkname = "华辰科技";
            deal.bsflag = "B";
            deal.price = 4500;
            deal.quantity = 100;
            deal.amount = 450000;
            customer.deals.push_back(deal);
        }
    });
    // The time cell of the deal's row; none while it is not listed.
    auto timeCell = [](const StockCJView& page, const std::string& matchcode) -> std::optional<std::string> {
        for (int row = 0; row < page.rowCount(); ++row) {
            const auto& record = page.record(row);
            const auto it = record.find("matchcode");
            // The row is found by its deal number, and the time is text 2 of the row, with the
            // date and the time on two lines.
            if (it != record.end() && it->second == matchcode) return page.grid().getRowData(row)->at(2);
        }
        return std::nullopt;
    };
    auto page = open<StockCJView>();
    ASSERT_TRUE(waitFor([&] { return timeCell(*page, "H901").has_value(); }));
    EXPECT_EQ(timeCell(*page, "H901"), today + "\n093100");
    // The earlier deal is missing from the day's list, and after the range of that one day the two
    // change places.
    EXPECT_FALSE(timeCell(*page, "H902"));
    query(*page, 2, 2);
    ASSERT_TRUE(waitFor([&] { return timeCell(*page, "H902").has_value(); }));
    EXPECT_TRUE(page->isHistory());
    EXPECT_EQ(timeCell(*page, "H902"), past + "\n141500");
    EXPECT_FALSE(timeCell(*page, "H901"));
}

// A range of orders comes 20 to a page: pulling asks for the page after the
// last row shown, by that row's position, and adds it; a new query starts
// again from the first page. Every order is listed once.
TEST_F(StockQueryPagesTest, AnOrderRangeIsPagedFromTheLastRowShown) {
    pastOrders(27);
    // The expected numbers W100 to W126 in the order of the books, of which the first page is the
    // first twenty.
    std::vector<std::string> all;
    for (int i = 0; i < 27; ++i)
        all.push_back("W" + std::to_string(100 + i));
    const std::vector<std::string> firstPage(all.begin(), all.begin() + 20);
    auto page = open<StockOrderView>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "8") == 1; }));
    query(*page, 3, 0);
    // Waits for the number of answers instead of the number of rows, which also works later, when
    // a query brings a list shorter than the one shown.
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "125") == 1; }));
    EXPECT_TRUE(page->isHistory());
    EXPECT_EQ(sent("500", "125", "count"), "20");
    EXPECT_EQ(sent("500", "125", "poststr"), "");
    EXPECT_EQ(ordersShown(*page), firstPage);
    page->queryMoreType(1);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "125") == 2; }));
    EXPECT_EQ(sent("500", "125", "poststr"), "20");
    // Comparing the whole list shows that the second page starts right after row 20: an order
    // repeated or left out would break it.
    EXPECT_EQ(ordersShown(*page), all);

    // The same range asked again: the first page alone.
    query(*page, 3, 0);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "125") == 3; }));
    EXPECT_EQ(sent("500", "125", "poststr"), "");
    // The seven rows added by the pull are gone, and the empty position above shows that the
    // paging started over.
    EXPECT_EQ(ordersShown(*page), firstPage);
}

// A history order's time cell is the history answer's order date over its
// order time.
TEST_F(StockQueryPagesTest, EachHistoryOrderShowsItsDateOverItsTime) {
    pastOrders(2);
    auto page = open<StockOrderView>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "8") == 1; }));
    // From 3 to 2 days back covers both orders: W100 lies 3 days back at 100000 and W101 2 days
    // back at 100100.
    query(*page, 3, 2);
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "125") == 1; }));
    EXPECT_EQ(page->grid().titleBar().titles().front(), "委托时间");
    const std::string expected[] = {std::to_string(dayBefore(3)) + "\n100000",
                                    std::to_string(dayBefore(2)) + "\n100100"};
    ASSERT_EQ(ordersShown(*page), (std::vector<std::string>{"W100", "W101"}));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(page->grid().getRowData(row)->at(2), expected[row]) << row;
}

TEST_F(StockQueryPagesTest, TheBarRefusesAStartAfterTheEnd) {
    auto page = open<StockOrderView>();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "8") == 1; }));
    modals.clear();
    // One day back to two days back puts the start after the end.
    query(*page, 1, 2);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "温馨提示");
    EXPECT_EQ(modals.last()->message(), "开始日期" + std::to_string(dayBefore(1)) + "不能大于结束日期" +
                                            std::to_string(dayBefore(2)) + "，请重新输入");
    // Gives a request time to go out and be answered, so that the 0 below means none was sent.
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "125"), 0);
}

TEST_F(StockQueryPagesTest, TheStatementShowsEveryField) {
    pastDeals(3);
    auto page = open<StockZJLSView>();
    // Coming on screen alone must not ask. The wait lets a request that was sent after all show up
    // in the count.
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "54"), 0); // the sub-menu asks
    query(*page, 3, 0);
    // The three deals lie 3, 2 and 1 days back, so the range takes in all of them.
    ASSERT_TRUE(waitFor([&] { return page->rowCount() == 3; }));
    EXPECT_EQ(sent("500", "54", "count"), "1000");
    EXPECT_EQ(page->grid().lockTitleBar()->titles(), (std::vector<std::string>{"发生日期"}));
    const auto& titles = page->grid().titleBar().titles();
    // The statement shows this column too, which the repo list keeps out of its titles.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "定位串"), titles.end());
    shot("stock-statement");
}

} // namespace

#include "trade/framework/KTRichRowCell.h"
#include "trade/stock/StockHisMatchTotalView.h"
#include "trade/stock/StockMatchTotalView.h"
#include "trade/stock/StockOrderTotalView.h"

namespace {

TEST_F(StockQueryPagesTest, SummariesSumPerStockAndSide) {
    // Four deals in one stock, alternately bought and sold, make two rows, each with 2 × 100 = 200
    // shares.
    pastDeals(4);
    // One page at a time, as the sub-menu shows them.
    auto history = open<StockHisMatchTotalView>();
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "229"), 0); // the sub-menu asks
    history->prepareSomething();
    ASSERT_TRUE(waitFor([&] { return history->rowCount() == 2; }));
    // Without a date bar query the range is a fixed one, from seven days back up to today.
    EXPECT_EQ(sent("500", "229", "strdate"), std::to_string(dayBefore(7)));
    EXPECT_EQ(sent("500", "229", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    EXPECT_EQ(history->record(0).at("qty"), "200");
    // The history rows stay white.
    auto* cell = dynamic_cast<KTRichRowCell*>(history->grid().tableView().cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fieldColor(0), gfx::Color::whiteColor());
    history->removeFromSuperview();

    auto today = open<StockMatchTotalView>();
    today->prepareSomething();
    ASSERT_TRUE(waitForAnswer([&] { return answered("500", "227") == 1; }));
    foundation::RunLoop::main().advance(1);
    // The counter's day need not be the phone's: count its deals of the day.
    const int todays = books->with([](firmsim::counter::Counter& c) {
        std::set<std::string> sides;
        for (const auto& deal : c.customers().front().deals)
            if (deal.matchdate == firmsim::counter::demoDate()) sides.insert(deal.stkcode + deal.bsflag);
        return int(sides.size());
    });
    EXPECT_TRUE(waitFor([&] { return today->rowCount() == todays; })) << today->rowCount() << " of " << todays;
    today->removeFromSuperview();

    auto orders = open<StockOrderTotalView>();
    orders->prepareSomething();
    // Waits for the titles, since the test places no orders and cannot count on any rows.
    ASSERT_TRUE(waitFor([&] { return orders->grid().lockTitleBar()->titles().size() == 1; }));
    EXPECT_EQ(orders->grid().lockTitleBar()->titles(), (std::vector<std::string>{"证券名称"}));
}

} // namespace

#include "trade/stock/StockBondBZQView.h"
#include "trade/stock/StockBondWDQHGView.h"
#include "trade/stock/StockBondZYKMXView.h"

namespace {

TEST_F(StockQueryPagesTest, BondListsShowTheirColumns) {
    auto repos = open<StockBondWDQHGView>();
    foundation::RunLoop::main().advance(1);
    ASSERT_TRUE(testsupport::waitForIdle());
    EXPECT_EQ(answered("500", "203"), 0); // the sub-menu asks
    repos->prepareSomething();
    // The titles are empty until the answer is in, so they show its arrival even for a list
    // without rows.
    ASSERT_TRUE(waitFor([&] { return !repos->grid().titleBar().titles().empty(); }));
    EXPECT_EQ(sent("500", "203", "begindate"), std::to_string(dayBefore(7)));
    EXPECT_EQ(sent("500", "203", "enddate"), std::to_string(UISelectDateView::todayNumber()));
    EXPECT_EQ(repos->grid().lockTitleBar()->titles(), (std::vector<std::string>{"产品名称"}));
    const auto& titles = repos->grid().titleBar().titles();
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "定位串"), titles.end());
    EXPECT_EQ(repos->rowCount(), 0);
    repos->removeFromSuperview();
    // Both pages are already on screen when the loop starts, but each asks only at its own
    // prepareSomething().
    for (auto page : std::vector<std::shared_ptr<SMTradeQueryView>>{open<StockBondZYKMXView>(), open<StockBondBZQView>()}) {
        page->prepareSomething();
        ASSERT_TRUE(waitFor([&] { return !page->grid().titleBar().titles().empty(); }));
        page->removeFromSuperview();
    }
    // One answer each: neither opening the page nor having the other one on screen led to a second
    // request.
    EXPECT_EQ(answered("500", "208"), 1);
    EXPECT_EQ(answered("500", "207"), 1);
}

} // namespace

namespace {

// Every list that colours its rows by side draws a buy in the rise colour
// and a sell in the fall colour; a side that is neither is white, except on
// the deals pages, where anything but a buy is a sell.
TEST(StockQueryRecipesTest, BuysRiseAndSellsFallOnEveryListColouredBySide) {
    // Turns a colour into a word, so that a failed comparison says which colour was drawn.
    const auto colourOf = [](gfx::Color c) -> std::string {
        if (c == MyColor::rgbRise()) return "rise";
        if (c == MyColor::rgbFall()) return "fall";
        return c == gfx::Color::whiteColor() ? "white" : "another colour";
    };
    // One line for each list, with its recipe and the colour expected for a side that is neither a
    // buy nor a sell. The orders and deals pages appear twice, as their day and history lists have
    // recipes of their own.
    const struct {
        const char* page;
        TradeGridRecipe recipe;
        const char* neither;
    } pages[] = {
        {"撤单", StockCDView::recipe(), "white"},
        {"当日委托", StockOrderView::recipe(false), "white"},
        {"历史委托", StockOrderView::recipe(true), "white"},
        {"委托汇总 / 当日成交汇总", stock::summaryRecipe(true), "white"},
        {"当日成交", StockCJView::recipe(false), "fall"},
        {"历史成交", StockCJView::recipe(true), "fall"},
    };
    for (const auto& page : pages) {
        const std::pair<const char*, const char*> sides[] = {
            {"买入", "rise"}, {"卖出", "fall"}, {"配售申购", page.neither}};
        for (const auto& [side, colour] : sides) {
            const auto set =
                tradetest::recordSet({"stkname", "stkcode", "~bsflag"}, {{"华辰科技", "600100", side}});
            // Builds the rows from the recipe and one record alone, without a page or a counter.
            const TradeGridRows rows(set, page.recipe);
            ASSERT_EQ(rows.rowCount(), 1) << page.page;
            // The side is the last text of the row in each of these recipes. The next check makes
            // sure of that before the colour is judged.
            const int last = rows.textCount(0) - 1;
            EXPECT_EQ(rows.text(0, last), side) << page.page;
            EXPECT_EQ(colourOf(rows.color(0, last)), colour) << page.page << ": " << side;
        }
    }
}

} // namespace
