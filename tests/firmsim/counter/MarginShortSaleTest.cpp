// A short sale on the demo margin account: its proceeds are held for buying
// the shares back, never freed as usable cash, and a buy to return spends
// them before the customer's own cash.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

class MarginShortSaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo::setFixedTime(1796884200); // a weekday morning in the session
        books = installTradeCounter(server);
        books->with([&](Counter& c) {
            for (auto& customer : c.customers())
                if (customer.margin) session = c.erString(customer, 1);
        });
    }
    void TearDown() override { demo::setFixedTime(std::nullopt); }

    // The first row's text of a field, or the refusal's message.
    std::string call(const std::string& mfunc, const std::string& sfunc, const std::string& fields,
                     const std::string& field) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=" + mfunc + "&TC_SFUNCNO=" + sfunc + "&" + fields + "&" + session);
        auto handler = server.handlers().find(mfunc, sfunc);
        if (!handler) return "<no handler>";
        const Reply reply = (*handler)(Call{envelope, 1, server});
        if (reply.sets.empty() || reply.sets[0].rows().empty()) return "<empty>";
        const RecordSet& set = reply.sets[0];
        for (std::size_t i = 0; i < set.columns().size(); ++i) {
            if (set.columns()[i].name != field) continue;
            const Cell& cell = set.rows()[0][i];
            return std::holds_alternative<std::string>(cell) ? std::get<std::string>(cell) : "<not text>";
        }
        return "<refused> " + (std::holds_alternative<std::string>(set.rows()[0][0])
                                   ? std::get<std::string>(set.rows()[0][0])
                                   : std::string());
    }
    std::string order(const std::string& creditflag, const char* bsflag, const std::string& price, int qty) {
        return call("500", "6",
                    "secuid=E055667788&market=1&stkcode=600114&bsflag=" + std::string(bsflag) + "&price=" + price +
                        "&qty=" + std::to_string(qty) + (creditflag.empty() ? "" : "&creditflag=" + creditflag),
                    "ordersno");
    }
    Money usable() { return *parseMoney(call("600", "275", "moneytype=0", "fundavl")); }
    Customer margin() {
        return books->with([](Counter& c) {
            for (const auto& customer : c.customers())
                if (customer.margin) return customer;
            return Customer{};
        });
    }

    Server server;
    std::shared_ptr<Counter> books;
    std::string session;
};

} // namespace

TEST_F(MarginShortSaleTest, ProceedsAreHeldForBuyingBackNotFreed) {
    const demo::Security& bank = *findSecurity("600114");
    // Buys fill at the best offer, sells at the best bid.
    const Money offer = bookOf(bank).asks[0].price, bid = bookOf(bank).bids[0].price;
    const std::string low = formatMoney(limitDown(bank)), high = formatMoney(limitUp(bank));

    // A collateral buy, a short sale of 1000 filled at once, a cash repayment.
    ASSERT_FALSE(order("", "B", high, 100).starts_with("<"));
    const Money afterBuy = usable();
    EXPECT_EQ(afterBuy, 200000 * 1000 - 100 * offer);
    ASSERT_FALSE(order("A", "S", low, 1000).starts_with("<"));
    EXPECT_EQ(call("500", "76", "moneytype=0&fundeffect=1000", "fundeffect"), "1000.00");

    const Money proceeds = 1000 * bid;
    EXPECT_EQ(usable(), afterBuy - 1000 * 1000) << "the short sale's proceeds are not usable cash";
    EXPECT_EQ(*parseMoney(call("600", "74", "moneytype=0", "fundavl")), afterBuy - 1000 * 1000);
    EXPECT_EQ(*parseMoney(call("600", "74", "moneytype=0", "fundbal")), afterBuy - 1000 * 1000 + proceeds)
        << "they stay in the balance";
    EXPECT_EQ(margin().credit.heldProceeds("600114"), proceeds);
    // The buy-to-return form may spend them.
    EXPECT_EQ(*parseMoney(call("500", "4", "secuid=E055667788&stkcode=600114&creditflag=B", "fundavl")),
              afterBuy - 1000 * 1000 + proceeds);

    // Buying the 1000 back at the offer spends the held proceeds, and the
    // usable cash pays only the spread beyond them.
    ASSERT_FALSE(order("B", "B", high, 1000).starts_with("<"));
    EXPECT_EQ(margin().credit.sharesOwed("600114"), 0);
    EXPECT_EQ(margin().credit.heldProceeds("600114"), 0);
    EXPECT_EQ(usable(), afterBuy - 1000 * 1000 - 1000 * (offer - bid));
}

TEST_F(MarginShortSaleTest, TheFinancingMaximumAtAPriceComesFromTheCreditLine) {
    const Money line = margin().credit.financingAvailable();
    for (const char* price : {"19.09", "18.50"}) {
        const Money at = *parseMoney(price);
        EXPECT_EQ(call("500", "181",
                       std::string("creditflag=a&bsflag=0B&secuid=E055667788&market=1&stkcode=600114&price=") + price,
                       "maxstkqty"),
                  std::to_string(line / at / 100 * 100))
            << price;
    }
    // Without the flag the cash decides, as for any buy.
    EXPECT_EQ(call("500", "181", "bsflag=0B&secuid=E055667788&market=1&stkcode=600114&price=18.50", "maxstkqty"),
              std::to_string(usable() / 18500 / 100 * 100));
}

TEST_F(MarginShortSaleTest, ACancelledShortSaleOwesNothingForWhatItDidNotSell) {
    const demo::Security& bank = *findSecurity("600114");
    const std::string high = formatMoney(limitUp(bank));
    const std::int64_t heldBefore = [&] {
        const Customer c = margin();
        const Position* p = nullptr;
        for (const auto& position : c.positions)
            if (position.secuid == "E055667788" && position.stkcode == "600114") p = &position;
        return p ? p->quantity : 0;
    }();
    const Money shortLine = margin().credit.shortAvailable();
    const std::string sno = order("A", "S", high, 1000); // above the market: it waits
    ASSERT_FALSE(sno.starts_with("<")) << sno;
    EXPECT_EQ(margin().credit.sharesOwed("600114"), 0) << "nothing is owed before the shares are sold";
    EXPECT_EQ(margin().credit.shortAvailable(), shortLine - 1000 * limitUp(bank))
        << "the waiting sale holds its line";
    EXPECT_EQ(call("500", "7", "secuid=E055667788&ordersno=" + sno, "ordersno").substr(0, 10), sno.substr(0, 10));
    const Customer after = margin();
    EXPECT_EQ(after.credit.sharesOwed("600114"), 0);
    EXPECT_EQ(after.credit.shortAvailable(), shortLine);
    for (const auto& position : after.positions)
        if (position.secuid == "E055667788" && position.stkcode == "600114") {
            EXPECT_EQ(position.quantity, heldBefore) << "the borrowed shares went back";
        }
}

TEST_F(MarginShortSaleTest, CreditOrdersThatFillLaterSettleOnTheirContracts) {
    const demo::Security& bank = *findSecurity("600114");
    const std::string low = formatMoney(limitDown(bank)), high = formatMoney(limitUp(bank));
    // An afternoon minute whose best offer, and one whose best bid, a later
    // minute comes through; the clock of a minute is this test's clock
    // moved by minutes.
    auto bookAt = [&](int minute) { return demo::bookAt(bank, minute, priceDecimals(bank)); };
    auto laterMinute = [&](int from, bool offerFalls) {
        for (int next = from + 1; next <= 240; ++next) {
            const bool passes = offerFalls ? bookAt(next).asks[0].price < bookAt(from).asks[0].price
                                           : bookAt(next).bids[0].price > bookAt(from).bids[0].price;
            if (passes) return next;
        }
        return 0;
    };
    auto clockOf = [](int minute) { return std::time_t(1796884200) + (minute - 210) * 60; };
    int start = 121, reached = 0;
    for (; start < 240 && !reached; ++start)
        reached = laterMinute(start, true);
    --start;
    ASSERT_NE(reached, 0);
    demo::setFixedTime(clockOf(start));

    ASSERT_FALSE(order("A", "S", low, 1000).starts_with("<")); // sold short at once
    // A buy to return at the later minute's offer waits for it.
    const std::string back = order("B", "B", formatMoney(bookAt(reached).asks[0].price), 1000);
    ASSERT_FALSE(back.starts_with("<")) << back;
    EXPECT_EQ(margin().credit.sharesOwed("600114"), 1000);
    demo::setFixedTime(clockOf(reached));
    usable(); // the debt page looks at the books first
    EXPECT_EQ(margin().credit.sharesOwed("600114"), 0) << "the shares bought later go back";

    const int rises = laterMinute(reached, false);
    ASSERT_NE(rises, 0) << "the bid rises later in the afternoon";
    const Money debt = margin().credit.financingDebt();
    ASSERT_GT(debt, 0);
    // A sell to repay at the later minute's bid waits for it.
    const std::string repay = order("b", "S", formatMoney(bookAt(rises).bids[0].price), 100);
    ASSERT_FALSE(repay.starts_with("<")) << repay;
    EXPECT_EQ(margin().credit.financingDebt(), debt);
    demo::setFixedTime(clockOf(rises));
    usable();
    EXPECT_EQ(margin().credit.financingDebt(), debt - 100 * bookAt(rises).bids[0].price)
        << "what it sold for later pays the debt";
}
