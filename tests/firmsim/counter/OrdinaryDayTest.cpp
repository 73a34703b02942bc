// A day on the demo ordinary account as 张明, step by step, read as the
// pages read it: after each step the yuan funds, the day's orders (kind,
// price, quantity and what filled, status) and the positions (with their
// floating profit). Every step also has to reconcile: the funds and the
// positions agree on the market value, the statement ends at the balance,
// and every page names an order and its deals by the same kind.
#include "firmsim/counter/CounterDay.h"

#include <functional>

using namespace firmsim;
using namespace firmsim::counter;

namespace {

class OrdinaryDayTest : public daytest::CounterDay {
protected:
    OrdinaryDayTest() : CounterDay(false) {}

    // An order of the stock and new-share forms (500/6); its number.
    std::string order(const std::string& secuid, const std::string& stkcode, const std::string& bsflag,
                      const std::string& price, std::int64_t qty) {
        const std::string market = secuid.starts_with("A") ? "1" : "0";
        return submit("stkcode=" + stkcode + "&price=" + price + "&qty=" + std::to_string(qty) +
                      "&market=" + market + "&secuid=" + secuid + "&bsflag=" + bsflag);
    }

    // The yuan funds, the day's orders and the positions.
    std::string snapshot() {
        const RecordSet funds = answer("500", "2", "");
        std::string out = "cash " + text(funds, 0, "fundbal") + " usable " + text(funds, 0, "fundavl") +
                          " value " + text(funds, 0, "marketvalue") + "\n";
        const RecordSet placed = orders();
        for (std::size_t i = 0; i < placed.rows().size(); ++i)
            out += text(placed, i, "ordersno") + " " + text(placed, i, "~bsflag") + " " +
                   text(placed, i, "stkcode") + " " + text(placed, i, "orderprice") + " " +
                   text(placed, i, "orderqty") + "/" + text(placed, i, "matchqty") + " " +
                   text(placed, i, "~orderstatus") + "\n";
        return out + positionLines();
    }

    void reconciles() {
        const RecordSet funds = answer("500", "2", "");
        EXPECT_EQ(money(funds, 0, "marketvalue"), heldValue()) << "资金查询 and 持仓查询";
        statementEndsAt(money(funds, 0, "fundbal"));
        namesAgree();
    }
};

} // namespace

// The book of 600100 华辰科技 at this minute: last 4.53, best bid 4.53,
// offers from 4.54 up; of 002111 北岳能源: last 12.05. The fills are at
// those levels, whatever the orders' limits; a market-price order is
// listed without a price, and a subscription by its kind.
TEST_F(OrdinaryDayTest, EveryStepReconcilesOnEveryPage) {
    const std::string kOthers = "002111 500/500 12.100 -25.00\n510010 10000/10000 1.200 420.00\n"
                                "019666 300/300 100.050 -447.00\n113050 100/100 118.000 521.00\n"
                                "127021 50/50 112.000 71.50\n";
    const std::string kBuy = "1001 买入 600100 4.56 3000/3000 已成\n";
    const std::string kSell = "1002 卖出 600100 4.51 500/500 已成\n";
    const std::string kMarket = "1003 买入 600100 0.00 1000/1000 已成\n";
    const std::string kSubscription = "1004 新股申购 732168 18.66 1000/0 已报\n";
    const std::string kCancelled = "1005 买入 002111 12.00 100/0 已撤\n";
    // At the close (15:00): 600100 at 4.49, 600114 at 19.36 with offers from 19.37, 113050 at 123.410.
    const std::string kBank = "1006 买入 600114 0.00 2500/2500 已成\n";
    const std::string kConversion = "1007 转股 113050 123.410 50/50 已成\n";
    const std::string kOthersAtTheClose = "002111 500/500 12.100 -15.00\n510010 10000/10000 1.200 410.00\n"
                                          "019666 300/300 100.050 -363.00\n";
    const std::string kBankHeld = "600114 2500/0 19.371 -27.00\n";
    const std::string kConverted = "113050 50/50 118.000 270.50\n127021 50/50 112.000 125.00\n" + kBankHeld;
    std::string resting;
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string expected;
        const char* shownOf = nullptr; // a code or kind whose deals and averages the step shows (figuresOf)
        std::string shown{};
    };
    const Step steps[] = {
        {"the day begins", [] {},
         "cash 100000.00 usable 100000.00 value 70535.50\n600100 1000/1000 4.320 210.00\n" + kOthers},
        {"limit buy of 3000 600100 at 4.56: fills at the offers for 13632, the profit is what that and the "
         "shares held cost less their value",
         [&] { order("A112233445", "600100", "B", price("600100", 3), 3000); },
         "cash 86368.00 usable 86368.00 value 84125.50\n" + kBuy + "600100 4000/1000 4.488 168.00\n" +
             kOthers},
        {"limit sell of 500 600100 at 4.51: fills at the bid, 4.53; the shares left keep their cost",
         [&] { order("A112233445", "600100", "S", price("600100", -2), 500); },
         "cash 88633.00 usable 88633.00 value 81860.50\n" + kBuy + kSell + "600100 3500/500 4.488 147.00\n" +
             kOthers},
        {"market-price buy of 1000 600100 (五档即时成交剩余撤销): fills at 4.54, listed without a price",
         [&] { order("A112233445", "600100", "d", "0.00", 1000); },
         "cash 84093.00 usable 84093.00 value 86390.50\n" + kBuy + kSell + kMarket +
             "600100 4500/500 4.500 137.00\n" + kOthers},
        {"subscription of 1000 732168 at its issue price: holds no cash",
         [&] { order("A112233445", "732168", "B", "18.66", 1000); },
         "cash 84093.00 usable 84093.00 value 86390.50\n" + kBuy + kSell + kMarket + kSubscription +
             "600100 4500/500 4.500 137.00\n" + kOthers},
        {"limit buy of 100 002111 at 12.00 under the book, then cancelled",
         [&] {
             resting = order("0011223344", "002111", "B", price("002111", -5), 100);
             const RecordSet list = answer("500", "121", "count=9999&poststr=");
             ASSERT_EQ(list.rows().size(), 1u) << "a subscription cannot be cancelled";
             EXPECT_EQ(text(list, 0, "ordersno"), resting);
             EXPECT_EQ(text(list, 0, "~bsflag"), "买入");
             answer("500", "7", "market=&secuid=0011223344&ordersno=" + resting);
         },
         "cash 84093.00 usable 84093.00 value 86390.50\n" + kBuy + kSell + kMarket + kSubscription +
             kCancelled + "600100 4500/500 4.500 137.00\n" + kOthers},
        {"15:00, the close: a market-price buy of 2500 600114 fills 2300 at 19.37 and 200 at 19.38, 48427 in "
         "all; its cost price and every average are that over 2500, 19.3708, rounded: 19.371",
         [&] {
             demo::setFixedTime(kDayClock + 30 * 60);
             order("A112233445", "600114", "d", "0.00", 2500);
         },
         "cash 35666.00 usable 35666.00 value 134768.00\n" + kBuy + kSell + kMarket + kSubscription + kCancelled +
             kBank + "600100 4500/500 4.500 -43.00\n" + kOthersAtTheClose +
             "113050 100/100 118.000 541.00\n127021 50/50 112.000 125.00\n" + kBankHeld,
         "600114",
         "交割单 600114 证券买入 19.37 2300 44551.00 -44551.00\n"
         "交割单 600114 证券买入 19.38 200 3876.00 -3876.00\n"
         "当日委托汇总 600114 买入 1 2500 48427.00 19.371\n"
         "当日成交汇总 600114 买入 2 2500 48427.00 19.371\n"
         "历史成交汇总 600114 买入 2 2500 48427.00 19.371\n"},
        {"conversion of 50 113050 into 500 600100: the shares cost the 5900 the bonds did, and the two legs "
         "show it moving",
         [&] {
             submit("stkcode=113050&price=" + formatMoney(marketPrice(*findSecurity("113050")), 3) +
                    "&qty=50&market=1&secuid=A112233445&bsflag=G");
         },
         "cash 35666.00 usable 35666.00 value 130842.50\n" + kBuy + kSell + kMarket + kSubscription + kCancelled +
             kBank + kConversion + "600100 5000/1000 5.230 -3698.00\n" + kOthersAtTheClose + kConverted,
         "转股",
         "交割单 113050 转股 118.000 50 5900.00 0.00\n"
         "交割单 600100 转股 11.80 500 5900.00 0.00\n"
         "当日委托汇总 113050 转股 1 50 6170.50 123.410\n"
         "当日成交汇总 113050 转股 1 50 5900.00 118.000\n"
         "当日成交汇总 600100 转股 1 500 5900.00 11.800\n"
         "历史成交汇总 113050 转股 1 50 5900.00 118.000\n"
         "历史成交汇总 600100 转股 1 500 5900.00 11.800\n"},
        {"cost reset of 600100 to 5.00: the profit follows the new cost",
         [&] { answer("500", "124", "stkcode=600100&market=1&secuid=A112233445&costprice=5.00"); },
         "cash 35666.00 usable 35666.00 value 130842.50\n" + kBuy + kSell + kMarket + kSubscription + kCancelled +
             kBank + kConversion + "600100 5000/1000 5.000 -2550.00\n" + kOthersAtTheClose + kConverted},
        {"put of 20 127021 back to its issuer with the ticket at the market's price: the issuer pays its put "
         "price, 100.300 a 张, 2006 in all",
         [&] {
             submit("stkcode=127021&price=" + formatMoney(marketPrice(*findSecurity("127021")), 3) +
                    "&qty=20&market=0&secuid=0011223344&bsflag=H");
         },
         "cash 37672.00 usable 37672.00 value 128552.50\n" + kBuy + kSell + kMarket + kSubscription + kCancelled +
             kBank + kConversion + "1008 回售 127021 114.500 20/20 已成\n" + "600100 5000/1000 5.000 -2550.00\n" +
             kOthersAtTheClose + "113050 50/50 118.000 270.50\n127021 30/30 112.000 75.00\n" + kBankHeld,
         "回售",
         "交割单 127021 回售 100.300 20 2006.00 2006.00\n"
         "当日委托汇总 127021 回售 1 20 2290.00 114.500\n"
         "当日成交汇总 127021 回售 1 20 2006.00 100.300\n"
         "历史成交汇总 127021 回售 1 20 2006.00 100.300\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(snapshot(), step.expected);
        if (step.shownOf) {
            EXPECT_EQ(figuresOf(step.shownOf), step.shown);
        }
        reconciles();
    }
}

// 当日委托汇总 sums each stock and side: a limit order counts at its limit,
// a market-price order (listed at 0.00) at what its deals filled for, and
// the average price is that amount over the shares it is the worth of. The
// fills: 600100 buys at 4.54 (the best offer), 002111 sells at the bids.
TEST_F(OrdinaryDayTest, OrderSummaryCountsAMarketOrderAtWhatItFilledFor) {
    struct Case {
        const char* name;
        std::function<void()> place;
        std::string expected; // code, kind, count, quantity/filled, amount, average price
    };
    const auto limitBuy = [&] { order("A112233445", "600100", "B", "4.56", 3000); };
    const auto marketBuy = [&] { order("A112233445", "600100", "d", "0.00", 1000); };
    const Case cases[] = {
        {"a limit buy", limitBuy, "600100 买入 1 3000/3000 13680.00 4.560\n"},
        {"a market buy alone", marketBuy, "600100 买入 1 1000/1000 4540.00 4.540\n"},
        {"a limit and a market buy",
         [&] {
             limitBuy();
             marketBuy();
         },
         "600100 买入 2 4000/4000 18220.00 4.555\n"},
        {"a market sell", [&] { order("0011223344", "002111", "i", "0.00", 500); },
         "002111 卖出 1 500/500 6025.00 12.050\n"},
        {"a market buy beyond the five offers: the rest is cancelled, and only the filled shares price the "
         "average",
         [&] {
             books->with([](Counter& c) { // a million yuan more, for a buy deeper than the book
                 for (auto& customer : c.customers()) {
                     Cash& cash = customer.mainFund().cash["0"];
                     cash.balance += 1'000'000'000;
                     cash.available += 1'000'000'000;
                 }
             });
             order("A112233445", "600100", "d", "0.00", 100000);
         },
         "600100 买入 1 100000/25900 118325.00 4.569\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.place();
        const RecordSet sums = answer("500", "228", "");
        std::string lines;
        for (std::size_t i = 0; i < sums.rows().size(); ++i)
            lines += text(sums, i, "stkcode") + " " + text(sums, i, "~bsflag") + " " +
                     text(sums, i, "count") + " " + text(sums, i, "qty") + "/" + text(sums, i, "matchqty") +
                     " " + text(sums, i, "amount") + " " + text(sums, i, "avgprice") + "\n";
        EXPECT_EQ(lines, c.expected);
    }
}
