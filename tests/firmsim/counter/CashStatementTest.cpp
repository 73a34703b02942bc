/*
 * Checks that the cash statement of the demo counter agrees with the account balance after
 * transfers, a stock purchase and a repo. The trade handlers are installed on a server that is not
 * started: the tests look a handler up and call it directly, without a socket. Each step changes
 * the shared counter, so the order of calls decides the lines and balances that the statement then
 * shows.
 */
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

const char* kMain = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";
const char* kSecond = "fundid=001210018889&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";

std::string cell(const RecordSet& set, std::size_t row, const std::string& column) {
    for (std::size_t i = 0; i < set.columns().size(); ++i)
        if (set.columns()[i].name == column) return std::get<std::string>(set.rows().at(row).at(i));
    return "<none>";
}

class CashStatementTest : public ::testing::Test {
protected:
    // Each test gets its own counter, so the balances start from the demo values whatever other
    // tests have done.
    std::shared_ptr<Counter> counter = Counter::demo();
    Server server;

    void SetUp() override { installTradeCounter(server, counter); }

    // Builds the envelope as if it had already been opened, then runs the handler for 500/sfunc.
    // Extra pairs have to begin with "&" because they are appended directly to the session text. A
    // refusal is recognised by the set's info being "error".
    RecordSet call(const std::string& sfunc, const std::string& session, const std::string& pairs) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=500&TC_SFUNCNO=" + sfunc + "&" + session + pairs);
        auto handler = server.handlers().find("500", sfunc);
        EXPECT_TRUE(handler) << sfunc;
        Reply reply = handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
        EXPECT_EQ(reply.sets.size(), 1u) << sfunc;
        EXPECT_NE(reply.sets.empty() ? "" : reply.sets[0].info(), "error") << sfunc << pairs;
        return reply.sets.empty() ? RecordSet{} : reply.sets[0];
    }
    RecordSet statement(const std::string& session) {
        // The dates span a century so that today's entries fall inside whenever the test runs.
        return call("54", session, "&strdate=20000101&enddate=20991231&count=1000&poststr=");
    }
};

} // namespace

// Transfers and a deal in between: every cash movement is a line, in the
// order it happened, each balance following from the one before, and the
// last one is what the account holds.
TEST_F(CashStatementTest, TransfersAndDealsAddUpToTheBalance) {
    call("21", kMain, "&banktrantype=1&bankcode=1002&moneytype=0&fundpwd=111111&tranamt=500.00");
    // A buy offered at the day's highest price is filled at once, which the statement needs in
    // order to show a deal.
    const Money price = limitUp(*findSecurity("600100"));
    call("6", kMain, "&secuid=A112233445&market=1&stkcode=600100&bsflag=B&qty=100&price=" + formatMoney(price));
    call("114", kMain, "&outfundid=001210018888&infundid=001210018889&moneytype=0&outpassword=111111"
                       "&fundeffect=200.00");
    call("21", kMain, "&banktrantype=2&bankcode=1002&moneytype=0&fundpwd=111111&tranamt=100.00");

    const RecordSet lines = statement(kMain);
    ASSERT_EQ(lines.rows().size(), 4u);
    // The cost is read from the statement and not worked out here. The effect of a buy is
    // negative, so the sign is turned to give a positive amount.
    const Money deal = -*parseMoney(cell(lines, 1, "fundeffect"));
    ASSERT_GT(deal, 0) << "the buy is filled at once";
    // Money counts thousandths: 500'000 is 500.00. The account opens with 100'000'000, so the
    // first line ends at 100'500'000, and the deal, 200.00 and 100.00 then come off in turn.
    struct Line {
        const char* business;
        Money effect;
        Money balance;
    } expected[] = {
        {"银行转证券", 500'000, 100'500'000},
        {"证券买入", -deal, 100'500'000 - deal},
        {"资金内转", -200'000, 100'300'000 - deal},
        {"证券转银行", -100'000, 100'200'000 - deal},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cell(lines, i, "digestname"), expected[i].business) << i;
        EXPECT_EQ(cell(lines, i, "fundeffect"), formatMoney(expected[i].effect)) << i;
        EXPECT_EQ(cell(lines, i, "fundbal"), formatMoney(expected[i].balance)) << i;
    }
    const RecordSet accounts = call("122", kMain, "");
    for (std::size_t i = 0; i < accounts.rows().size(); ++i)
        if (cell(accounts, i, "fundid") == "001210018888" && cell(accounts, i, "moneytype") == "0") {
            EXPECT_EQ(cell(accounts, i, "fundbal"), cell(lines, 3, "fundbal"));
        }

    // The receiving account lists the move too.
    const RecordSet second = statement(kSecond);
    ASSERT_EQ(second.rows().size(), 1u);
    EXPECT_EQ(cell(second, 0, "digestname"), "资金内转");
    EXPECT_EQ(cell(second, 0, "fundeffect"), "200.00");
    // The second account opens with 5000.00, and the 200.00 received makes 5200.00.
    EXPECT_EQ(cell(second, 0, "fundbal"), "5200.00");
}

// A repo is a loan, not a purchase: a lending repo pays out and is named
// as what it is.
TEST_F(CashStatementTest, ARepoIsNamedAndMovesTheCashItsWay) {
    call("6", kMain, "&secuid=A112233445&market=1&stkcode=204001&bsflag=S&qty=100&price=2.000");
    const RecordSet lines = statement(kMain);
    ASSERT_EQ(lines.rows().size(), 1u);
    EXPECT_EQ(cell(lines, 0, "digestname"), "融券回购");
    const Money effect = *parseMoney(cell(lines, 0, "fundeffect"));
    // The order is flagged S like a sale, but lending pays cash out, so the effect has to be
    // negative.
    EXPECT_LT(effect, 0);
    EXPECT_EQ(*parseMoney(cell(lines, 0, "fundbal")), 100'000'000 + effect);
}
