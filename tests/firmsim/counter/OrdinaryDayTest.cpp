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
    std::string resting;
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string expected;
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
             "1005 买入 002111 12.00 100/0 已撤\n600100 4500/500 4.500 137.00\n" + kOthers},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(snapshot(), step.expected);
        reconciles();
    }
}
