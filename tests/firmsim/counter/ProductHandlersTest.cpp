/*
 * Sends repurchase and cash-management product requests through the trade handlers and checks what
 * the replies hold and what a purchase does to the cash. The fixture installs a demo counter on a
 * server; call() joins function numbers, session and pairs into a request and runs the handler
 * directly, and cell() reads one field of the reply. Orders placed through 111 change the counter,
 * so later queries in the same test, 159 for the cash and 151 for the contracts, show their
 * effect.
 */
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

const char* kSession = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";

std::string cell(const RecordSet& set, std::size_t row, const std::string& column) {
    for (std::size_t i = 0; i < set.columns().size(); ++i)
        if (set.columns()[i].name == column) return std::get<std::string>(set.rows().at(row).at(i));
    return "<none>";
}

class ProductHandlersTest : public ::testing::Test {
protected:
    std::shared_ptr<Counter> counter = Counter::demo();
    Server server;

    void SetUp() override { installTradeCounter(server, counter); }

    // The pairs follow the session text directly, so they have to start with "&".
    Reply call(const std::string& sfunc, const std::string& pairs, const std::string& mfunc = "500") {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=" + mfunc + "&TC_SFUNCNO=" + sfunc + "&" + kSession + pairs);
        auto handler = server.handlers().find(mfunc, sfunc);
        EXPECT_TRUE(handler);
        return handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
    }
    bool refused(const Reply& reply) const { return !reply.sets.empty() && reply.sets[0].info() == "error"; }
};

} // namespace

TEST_F(ProductHandlersTest, OffersRulesAndFunds) {
    Reply offers = call("150", "&market=0&stkcode=&reqversion=1");
    ASSERT_EQ(offers.sets.size(), 1u);
    EXPECT_EQ(cell(offers.sets[0], 0, "prodcode"), "HV0007");
    EXPECT_EQ(cell(offers.sets[0], 0, "type"), "0");
    EXPECT_EQ(cell(offers.sets[0], 3, "type"), "1");

    Reply rules = call("97", "&market=0", "100");
    ASSERT_EQ(rules.sets.size(), 1u);
    // The info text must hold a backslash and an n as two characters, not a line break.
    EXPECT_NE(cell(rules.sets[0], 0, "info").find("\\n"), std::string::npos);

    Reply funds = call("159", "&prodcode=HV0007&stkcode=205007&bsflag=1K&price=&secuid=&market=0&moneytype=0");
    ASSERT_EQ(funds.sets.size(), 1u);
    const std::string fundavl = cell(funds.sets[0], 0, "fundavl");
    EXPECT_FALSE(fundavl.empty());
    // Money counts thousandths, so 100'000 is 100.00: a fundavl of 100000.00 parses to 100,000,000
    // and gives a num of 1000. The division drops what does not fill a whole unit.
    EXPECT_EQ(cell(funds.sets[0], 0, "num"), std::to_string(*parseMoney(fundavl) / 100'000));
}

TEST_F(ProductHandlersTest, BuyTakesCashAndRefusesBadOrders) {
    const std::string before =
        cell(call("159", "&prodcode=HV0007&bsflag=1K").sets[0], 0, "fundavl");
    struct Case {
        const char* name;
        std::string pairs;
        bool ok;
    } cases[] = {
        {"roll-over buy", "&bsflag=1K&qty=10&prodcode=HV0007&stkcode=205007&price=&market=0&secuid=0011223344"
                          "&autoflag=1&enddate=20361231", true},
        {"plain buy", "&bsflag=1K&qty=5&prodcode=HV0014&stkcode=205014&price=&market=0&secuid=&autoflag=0&enddate=",
         true},
        {"roll-over on a product without it", "&bsflag=1K&qty=5&prodcode=HV0014&autoflag=1&enddate=20361231", false},
        {"zero quantity", "&bsflag=1K&qty=0&prodcode=HV0007&autoflag=0", false},
        {"unknown product", "&bsflag=1K&qty=1&prodcode=XX&autoflag=0", false},
        {"wrong order kind", "&bsflag=1B&qty=1&prodcode=HV0007&autoflag=0", false},
        {"more than the cash", "&bsflag=1K&qty=999999999&prodcode=HV0007&autoflag=0", false},
    };
    for (const Case& c : cases) {
        Reply reply = call("111", c.pairs);
        EXPECT_EQ(!refused(reply), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NE(cell(reply.sets[0], 0, "ordersno"), "<none>") << c.name;
        }
    }
    const std::string after = cell(call("159", "&prodcode=HV0007&bsflag=1K").sets[0], 0, "fundavl");
    // The two accepted cases alone may take cash: 10 and 5 units of 100.00 make 1500.00, or
    // 1,500,000 thousandths.
    EXPECT_EQ(*parseMoney(before) - *parseMoney(after), 15 * 100'000);
}

// A contract bought in the session is numbered as the seeded ones are; the
// order keeps its own number.
TEST_F(ProductHandlersTest, ACashManagementContractHasItsOwnNumber) {
    Reply bought = call("111", "&bsflag=1K&qty=10&stkcode=CL0007&price=&market=1&secuid=A112233445"
                               "&autoflag=0&enddate=");
    ASSERT_FALSE(refused(bought));
    const std::string ordersno = cell(bought.sets[0], 0, "ordersno");
    Reply contracts = call("151", "&market=1&qrytype=0");
    ASSERT_FALSE(contracts.sets.empty());
    const RecordSet& set = contracts.sets[0];
    ASSERT_EQ(set.rows().size(), 3u);
    // The new contract is read at index 2, so it has to be listed after the two others.
    const std::string number = cell(set, 2, "matchcode");
    EXPECT_EQ(number, "L00010");
    EXPECT_NE(number, ordersno);
}
