// One book per stock behind every screen that shows levels and behind the
// counter's fills: the stock page's five levels, the order panel's and the
// order form's show the same prices and volumes (the panel in lots, as the
// stock page shows them), and an order that crosses the book fills at its
// levels, best first, as an exchange fills it.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

constexpr std::time_t kBookMinute = 1796884200; // a weekday, 14:30 in Beijing: session minute 210
const std::string kZhangMing = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";
const std::string kLiHua = "fundid=003020028888&custid=003088880002&orgid=0020&logintype=1&trdpwd=222222";

class OrderBookTest : public ::testing::Test {
protected:
    void SetUp() override { demo::setFixedTime(kBookMinute); }
    void TearDown() override { demo::setFixedTime(std::nullopt); }

    std::vector<RecordSet> call(const std::string& mfunc, const std::string& sfunc,
                                const std::string& pairs) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=" + mfunc + "&TC_SFUNCNO=" + sfunc + "&" + pairs);
        auto handler = server->handlers().find(mfunc, sfunc);
        if (!handler) {
            ADD_FAILURE() << "no handler " << mfunc << "/" << sfunc;
            return {};
        }
        Reply reply = (*handler)(Call{envelope, 1, *server});
        if (!reply.sets.empty() && reply.sets[0].info() == "error")
            ADD_FAILURE() << mfunc << "/" << sfunc << ": " << text(reply.sets[0], 0, "ER_String");
        return reply.sets;
    }
    // A field's text; a packed decimal as its digits.
    static std::string text(const RecordSet& set, std::size_t row, const std::string& field) {
        for (std::size_t i = 0; i < set.columns().size(); ++i) {
            if (set.columns()[i].name != field) continue;
            const Cell& cell = set.rows().at(row).at(i);
            if (std::holds_alternative<std::string>(cell)) return std::get<std::string>(cell);
            const std::int64_t n = std::get<std::int64_t>(cell);
            if (set.columns()[i].type != FieldType::Packed) return std::to_string(n);
            const int decimals = int(n % 4);
            std::int64_t scale = 1;
            for (int d = 0; d < decimals; ++d)
                scale *= 10;
            return formatMoney((n / 4) * (1000 / scale), decimals);
        }
        return "<no " + field + ">";
    }
    std::string order(const std::string& session, const std::string& secuid, const std::string& stkcode,
                      const std::string& bsflag, Money price, std::int64_t qty) {
        const auto sets = call("500", "6",
                               session + "&stkcode=" + stkcode + "&price=" + formatMoney(price) + "&qty=" +
                                   std::to_string(qty) + "&market=1&secuid=" + secuid + "&bsflag=" + bsflag);
        return sets.empty() || sets[0].rows().empty() ? std::string() : text(sets[0], 0, "ordersno");
    }
    // The deals of an order: "quantity@price" in the order they were made.
    std::string dealsOf(const std::string& session, const std::string& ordersno) {
        const auto sets = call("500", "9", session + "&position=poststr&count=9999&qryflag=1&poststr=");
        std::string out;
        for (std::size_t i = 0; !sets.empty() && i < sets[0].rows().size(); ++i)
            if (text(sets[0], i, "ordersno") == ordersno)
                out += (out.empty() ? "" : " ") + text(sets[0], i, "matchqty") + "@" +
                       text(sets[0], i, "matchprice");
        return out;
    }
    Money usable(const std::string& session) {
        const auto sets = call("500", "2", session);
        return parseMoney(text(sets.at(0), 0, "fundavl")).value_or(-1);
    }

    std::unique_ptr<Server> server = std::make_unique<Server>([] {
        Options options;
        options.demo = true;
        return options;
    }());
};

} // namespace

TEST_F(OrderBookTest, TheStockPageAndTheOrderPanelShowOneBook) {
    for (const std::string code : {"600100", "002111", "510010"}) {
        SCOPED_TRACE(code);
        const std::string wire = code + (code.starts_with("6") || code.starts_with("5") ? ".2" : ".1");
        const RecordSet page = call("31000", "40", "code=" + wire + "&date=0").at(0);
        const RecordSet ticks = call("31000", "39", "code=" + wire + "&direct=1&count=5&offset=0").at(2);
        const RecordSet list = call("31000", "2", "code=" + wire + "&field=1|20|21").at(0);
        const RecordSet panel = call("31000", "30", "code=" + code + "&exchid=1").at(0);
        const RecordSet form =
            call("500", "4", kZhangMing + "&bsflag=0B&fundid=&stkcode=" + code + "&price=").at(1);
        for (const char* side : {"b", "s"}) {
            for (int n = 1; n <= 5; ++n) {
                const std::string price = std::string(side) + "j" + std::to_string(n);
                const std::string volume = std::string(side) + "l" + std::to_string(n);
                SCOPED_TRACE(price);
                ASSERT_NE(text(page, 0, price), "0.00");
                EXPECT_EQ(text(ticks, 0, price), text(page, 0, price)) << "the tick page's levels";
                EXPECT_EQ(text(panel, 0, price), text(page, 0, price)) << "the order panel's";
                EXPECT_EQ(text(form, 0, price), text(page, 0, price)) << "the order form's";
                const std::int64_t shares = std::stoll(text(page, 0, volume));
                EXPECT_EQ(shares % 100, 0);
                EXPECT_EQ(text(ticks, 0, volume), text(page, 0, volume));
                EXPECT_EQ(text(panel, 0, volume), std::to_string(shares / 100)) << "the panel counts lots";
                EXPECT_EQ(text(form, 0, volume), std::to_string(shares / 100));
            }
        }
        EXPECT_EQ(text(list, 0, "bj1"), text(page, 0, "bj1")) << "the list row's best bid";
        EXPECT_EQ(text(list, 0, "sj1"), text(page, 0, "sj1")) << "the list row's best offer";
    }
}

// An order that crosses the book takes its opposite levels, best first, at
// their prices and at most to its limit; what the levels within its limit
// cannot fill rests at the limit, holding its cash.
TEST_F(OrderBookTest, ACrossingLimitOrderFillsAtTheBestOppositeLevels) {
    const demo::Book book = bookOf(*findSecurity("600100"));
    const demo::BookLevel a1 = book.asks[0], a2 = book.asks[1], b1 = book.bids[0];
    auto at = [](std::int64_t shares, Money price) {
        return std::to_string(shares) + "@" + formatMoney(price);
    };
    struct Case {
        const char* name;
        const char* bsflag;
        Money limit;
        std::int64_t qty;
        std::string deals;
        Money spent;       // what the deals cost (buys) or brought (sells, negative)
        std::int64_t rest; // shares left resting
    } cases[] = {
        {"a buy above the best offer fills there", "B", a1.price + 30, 100, at(100, a1.price), 100 * a1.price,
         0},
        {"a buy beyond the best offer's volume walks on", "B", a2.price, a1.shares + 100,
         at(a1.shares, a1.price) + " " + at(100, a2.price), a1.shares * a1.price + 100 * a2.price, 0},
        {"what the levels within the limit cannot fill rests", "B", a2.price, a1.shares + a2.shares + 200,
         at(a1.shares, a1.price) + " " + at(a2.shares, a2.price), a1.shares * a1.price + a2.shares * a2.price,
         200},
        {"a buy at the best bid does not cross", "B", b1.price, 100, "", 0, 100},
        {"a sell below the best bid fills there", "S", b1.price - 30, 100, at(100, b1.price), -100 * b1.price,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<Server>([] {
            Options options;
            options.demo = true;
            return options;
        }());
        const std::string sno = order(kZhangMing, "A112233445", "600100", c.bsflag, c.limit, c.qty);
        ASSERT_FALSE(sno.empty());
        EXPECT_EQ(dealsOf(kZhangMing, sno), c.deals);
        const Money held = std::string(c.bsflag) == "B" ? c.rest * c.limit : 0;
        EXPECT_EQ(usable(kZhangMing), 100'000'000 - c.spent - held);
        const auto open = call("500", "121", kZhangMing + "&count=9999&poststr=");
        if (c.rest > 0) {
            ASSERT_EQ(open.at(0).rows().size(), 1u);
            EXPECT_EQ(std::stoll(text(open[0], 0, "orderqty")) - std::stoll(text(open[0], 0, "matchqty")),
                      c.rest);
        } else {
            EXPECT_TRUE(open.at(0).rows().empty());
        }
    }
}

// A market-price order takes the five opposite levels at their prices and
// what they cannot fill is cancelled, its cash given back.
TEST_F(OrderBookTest, AMarketPriceOrderTakesTheFiveLevelsAndTheRestIsCancelled) {
    const demo::Security& stock = *findSecurity("600100");
    const demo::Book book = bookOf(stock);
    std::int64_t offered = 0;
    Money cost = 0;
    for (const auto& level : book.asks)
        offered += level.shares, cost += level.shares * level.price;
    const std::int64_t qty = offered + 1000;
    ASSERT_LE(qty * limitUp(stock), 200'000'000) << "李华's cash holds the order at the upper limit";
    const std::string sno = order(kLiHua, "E055667788", "600100", "d", 0, qty);
    ASSERT_FALSE(sno.empty());
    const auto orders = call("500", "8", kLiHua + "&position=poststr&count=9999&qryflag=1&poststr=").at(0);
    ASSERT_EQ(orders.rows().size(), 1u);
    EXPECT_EQ(text(orders, 0, "matchqty"), std::to_string(offered));
    EXPECT_EQ(text(orders, 0, "~orderstatus"), "部撤");
    EXPECT_EQ(usable(kLiHua), 200'000'000 - cost) << "the rest holds nothing";
}

// A resting order was in the book first: it fills at its own price once a
// later minute's offers come down to it, and not before.
TEST_F(OrderBookTest, ARestingOrderFillsAtItsOwnPriceOnceALaterBookReachesIt) {
    const demo::Security& stock = *findSecurity("600100");
    const Money offerNow = bookOf(stock).asks[0].price;
    int later = 0;
    Money limit = 0;
    for (int minute = demo::sessionMinute() + 1; minute <= 240 && !later; ++minute) {
        const demo::Book book = demo::bookAt(stock, minute, priceDecimals(stock));
        // Offers below the price it will rest at, so that they would fill
        // it lower if it took them.
        if (book.asks[0].price > 0 && book.asks[0].price + 10 < offerNow)
            later = minute, limit = book.asks[0].price + 10;
    }
    ASSERT_NE(later, 0) << "the offer comes down later in the session";
    const std::string sno = order(kZhangMing, "A112233445", "600100", "B", limit, 100);
    EXPECT_EQ(dealsOf(kZhangMing, sno), "") << "it rests";
    EXPECT_EQ(dealsOf(kZhangMing, sno), "") << "a second look at the same book changes nothing";
    demo::setFixedTime(kBookMinute + (later - 210) * 60);
    EXPECT_EQ(dealsOf(kZhangMing, sno), "100@" + formatMoney(limit));
    EXPECT_EQ(usable(kZhangMing), 100'000'000 - 100 * limit);
}
