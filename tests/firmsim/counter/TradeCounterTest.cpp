/*
 * Pins what the trade handlers stand on: logon and session matching, the seeded state of the demo
 * customers, the money arithmetic, and some functions answered through a handler. The account
 * tests work on the Counter itself, inside the lambda given to with(); the handler tests install
 * the trade counter on a Server and run a handler directly through call(). A logon yields a
 * customer, erString() turns that customer into the session text, and session() has to lead from
 * the text back to the same customer and fund account.
 */
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/DemoCustomers.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

// What a login sends for each demo customer, in the forms the trade login
// builds from what the customer types.
struct Login {
    const char* name;
    LogonRequest request;
    const char* custid; // the customer expected; null: refused
    const char* error;
};

Envelope envelopeOf(const std::string& text) {
    Envelope envelope;
    envelope.opened = parsePairs(text);
    return envelope;
}

// The handler is found by mfunc and sfunc, not by the numbers in the text, so a request may leave
// them out, as the refused push registrations do.
Reply call(Server& server, const std::string& mfunc, const std::string& sfunc, const std::string& text) {
    Envelope envelope = envelopeOf(text);
    auto handler = server.handlers().find(mfunc, sfunc);
    EXPECT_TRUE(handler) << mfunc << "/" << sfunc;
    return handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
}

} // namespace

TEST(TradeCounterTest, DemoCustomersLogOnInEveryAccountForm) {
    auto counter = Counter::demo();
    // A request holds the account kind, account, branch, password and logintype. Kind and account
    // have to agree: 0011223344 is accepted under '0' and refused under '1'. The first customer is
    // taken with branch 0008 or 0012, but not with 0009.
    const Login logins[] = {
        {"fund account, 8 typed digits", {'Z', "001210018888", "0008", "111111", 0}, "001288880001", ""},
        {"fund account, 12 digits", {'Z', "001210018888", "0012", "111111", 0}, "001288880001", ""},
        {"customer code", {'C', "001288880001", "0012", "111111", 0}, "001288880001", ""},
        {"Shenzhen A account", {'0', "0011223344", "0008", "111111", 0}, "001288880001", ""},
        {"Shanghai A account", {'1', "A112233445", "0008", "111111", 0}, "001288880001", ""},
        {"margin fund account", {'Z', "003020028888", "0020", "222222", 1}, "003088880002", ""},
        {"wrong password", {'Z', "001210018888", "0008", "111112", 0}, nullptr, "交易密码错误"},
        {"wrong branch", {'Z', "001210018888", "0009", "111111", 0}, nullptr, "账户不存在或营业部不符"},
        {"ordinary account as margin", {'Z', "001210018888", "0008", "111111", 1}, nullptr,
         "该账户未开通融资融券业务"},
        {"margin account as ordinary", {'Z', "003020028888", "0020", "222222", 0}, nullptr,
         "该账户为信用账户，请选择融资融券登录"},
        {"wrong market kind", {'1', "0011223344", "0008", "111111", 0}, nullptr, "账户不存在或营业部不符"},
    };
    for (const Login& login : logins) {
        counter->with([&](Counter& c) {
            LogonResult result = c.logon(login.request);
            if (!login.custid) {
                EXPECT_EQ(result.customer, nullptr) << login.name;
                EXPECT_EQ(result.error, login.error) << login.name;
                // Leaves the lambda only, so the loop goes on to the next login; a failing ASSERT
                // below ends no more than that either.
                return;
            }
            ASSERT_NE(result.customer, nullptr) << login.name << ": " << result.error;
            EXPECT_EQ(result.customer->custid, login.custid) << login.name;
            // The session string comes back with every later request.
            const std::string session = c.erString(*result.customer, login.request.logintype);
            SessionMatch match = c.session(envelopeOf("TC_MFUNCNO=500&TC_SFUNCNO=1&" + session));
            // Pointers are compared, so the session has to lead to the very object the logon gave,
            // not to an equal copy.
            EXPECT_EQ(match.customer, result.customer) << login.name;
            EXPECT_EQ(match.fund, &result.customer->mainFund()) << login.name;
        });
    }
}

TEST(TradeCounterTest, SessionsNameAFundAccountAndCarryThePassword) {
    auto counter = Counter::demo();
    counter->with([](Counter& c) {
        EXPECT_EQ(c.erString(c.customers()[0], 0),
                  "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111");
        // The fund account and the password are enough to match; custid and orgid may be left out.
        auto other = c.session(envelopeOf("fundid=001210018889&trdpwd=111111"));
        ASSERT_NE(other.fund, nullptr) << "another fund account of the same customer";
        EXPECT_EQ(other.fund->fundseq, "1");
        EXPECT_EQ(c.session(envelopeOf("fundid=001210018888&trdpwd=222222")).customer, nullptr);
        EXPECT_EQ(c.session(envelopeOf("fundid=001210018888")).error, "请先登录交易");
        // Each call takes a number, so the order of these lines counts. Deals have their own
        // sequence: two orders drawn leave the first deal number at 5001.
        EXPECT_EQ(c.nextOrderNumber(), "1001");
        EXPECT_EQ(c.nextOrderNumber(), "1002");
        EXPECT_EQ(c.nextDealNumber(), "5001");
    });
}

TEST(TradeCounterTest, AccountStateOfTheDemoCustomers) {
    auto counter = Counter::demo();
    counter->with([](Counter& c) {
        ASSERT_EQ(c.customers().size(), 2u);
        Customer& ordinary = c.customers()[0];
        EXPECT_FALSE(ordinary.margin);
        EXPECT_EQ(ordinary.accounts.size(), 5u);
        EXPECT_EQ(ordinary.accountOf(kMarketShanghaiA)->secuid, "A112233445");
        EXPECT_EQ(formatMoney(ordinary.mainFund().cash["0"].available), "100000.00");
        EXPECT_EQ(formatMoney(ordinary.mainFund().cash["1"].balance), "20000.00");
        EXPECT_EQ(formatMoney(ordinary.mainFund().cash["2"].balance), "5000.00");
        ASSERT_NE(ordinary.position("A112233445", "600100"), nullptr);
        EXPECT_EQ(ordinary.position("A112233445", "600100")->quantity, 1000);
        EXPECT_EQ(formatMoney(ordinary.position("A112233445", "510010")->costPrice, 3), "1.200");
        EXPECT_EQ(ordinary.banks.size(), 4u);
        EXPECT_TRUE(ordinary.orders.empty());
        EXPECT_TRUE(ordinary.deals.empty());

        Customer& margin = c.customers()[1];
        EXPECT_TRUE(margin.margin);
        // The second argument tells apart two accounts held in the same market: 1 gives
        // 0055667788, 0 gives 0066778899.
        EXPECT_EQ(margin.accountOf(kMarketShenzhenA, 1)->secuid, "0055667788");
        EXPECT_EQ(margin.accountOf(kMarketShenzhenA, 0)->secuid, "0066778899");
        EXPECT_EQ(formatMoney(margin.mainFund().cash["0"].balance), "200000.00");
        EXPECT_EQ(margin.positions.size(), 4u);
    });
}

TEST(TradeCounterTest, MoneyTexts) {
    struct Case {
        const char* text;
        std::optional<Money> value;
    };
    // Money is a whole number of thousandths, so "12.34" is 12340 and a fourth decimal is refused
    // rather than rounded. A leading point is accepted if a digit follows; empty text, an
    // exponent, a second point and a lone point give no value.
    for (const Case& c : {Case{"12.34", 12340}, Case{"0.005", 5}, Case{"7", 7000}, Case{".5", 500},
                          Case{"-1.5", -1500}, Case{"1.2345", std::nullopt}, Case{"", std::nullopt},
                          Case{"1e3", std::nullopt}, Case{"1.2.3", std::nullopt}, Case{".", std::nullopt}})
        EXPECT_EQ(parseMoney(c.text), c.value) << c.text;
    // Two decimals unless told otherwise, halves rounded away from zero: 12.345 becomes 12.35 and
    // -0.005 becomes -0.01. What rounds to zero loses its minus sign, as -0.004 does.
    EXPECT_EQ(formatMoney(12340), "12.34");
    EXPECT_EQ(formatMoney(12345), "12.35");
    EXPECT_EQ(formatMoney(12345, 3), "12.345");
    EXPECT_EQ(formatMoney(-5, 2), "-0.01");
    EXPECT_EQ(formatMoney(-4, 2), "0.00");
    EXPECT_EQ(formatMoney(7000, 0), "7");
    // An average is rounded once, half up, to the decimals it is shown with.
    EXPECT_EQ(averagePrice(48'427'000, 2500), 19'371);   // 19.3708
    EXPECT_EQ(averagePrice(13'629'000, 2000, 2), 6'810); // 6.8145: not 6.815 first, then 6.82
    EXPECT_EQ(averagePrice(-5, 2), -3);                  // as formatMoney rounds a negative
    // No quantity gives 0 instead of a division by zero.
    EXPECT_EQ(averagePrice(1000, 0), 0);
}

TEST(TradeCounterTest, BranchListAndPushRegistration) {
    Server server;
    auto counter = installTradeCounter(server);
    // Carries no session: the branch list is answered without a login.
    Reply branches = call(server, "501", "44", "TC_MFUNCNO=501&TC_SFUNCNO=44");
    ASSERT_EQ(branches.sets.size(), 1u);
    const RecordSet& set = branches.sets[0];
    EXPECT_EQ(set.columns()[0].name, "eb_area_id");
    EXPECT_EQ(set.columns()[4].name, "org_name");
    ASSERT_EQ(set.rows().size(), 5u);
    EXPECT_EQ(std::get<std::string>(set.rows()[0][4]), "浦东南路");
    // This column holds 64-bit integers and org_name holds text; std::get throws on the other
    // type, so the types are checked as well.
    EXPECT_EQ(std::get<std::int64_t>(set.rows()[0][3]), 12);

    Reply ok = call(server, "501", "29", "tc_mfuncno=501&tc_sfuncno=29&utid=DEMO0001&devicetoken=ab12cd");
    ASSERT_EQ(ok.sets.size(), 1u);
    EXPECT_EQ(ok.sets[0].columns()[0].name, "ER_Int");
    EXPECT_EQ(std::get<std::int64_t>(ok.sets[0].rows()[0][0]), 1);
    counter->with([](Counter& c) { EXPECT_EQ(c.pushTokens()["DEMO0001"], "ab12cd"); });
    for (const char* bad : {"utid=DEMO0001&devicetoken=", "utid=&devicetoken=ab", "utid=X&devicetoken=zz<>"}) {
        Reply refused = call(server, "501", "29", bad);
        ASSERT_EQ(refused.sets.size(), 1u) << bad;
        EXPECT_EQ(refused.sets[0].info(), "error") << bad;
    }
}

TEST(TradeCounterTest, DemoListingNamesAccountsAndPasswords) {
    const std::string text = demoCustomersText();
    for (const char* part : {"10018888", "111111", "20028888", "222222", "浦东南路营业部", "金融大街营业部"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // With the demo option the server has the trade handlers once it is constructed, with no
    // installTradeCounter call here.
    Options options;
    options.demo = true;
    Server demo(options);
    EXPECT_TRUE(demo.handlers().find("501", "44"));
    EXPECT_TRUE(demo.handlers().find("501", "29"));
}

// The demo's open-end funds are made up, as its stocks are: companies that
// do not exist and codes of a range no fund company numbers its funds in.
TEST(TradeCounterTest, TheDemoFundsAreMadeUp) {
    Server server;
    installTradeCounter(server);
    Reply funds = call(server, "500", "50",
                       "TC_MFUNCNO=500&TC_SFUNCNO=50&fundid=001210018888&custid=001288880001&orgid=0008"
                       "&logintype=0&trdpwd=111111&count=9999&poststr=");
    ASSERT_EQ(funds.sets.size(), 1u);
    const RecordSet& set = funds.sets[0];
    // Both returns need the same type for the lambda's return type to be deduced, hence
    // std::size_t(0). A lacking column is reported, and column 0 is read in its place.
    auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < set.columns().size(); ++i)
            if (set.columns()[i].name == name) return i;
        ADD_FAILURE() << "no " << name;
        return std::size_t(0);
    };
    // All rows are joined into one text, so a single comparison pins the codes, names and
    // companies, their number and their order. The order is not by code: 990109 and 990309 come
    // last.
    std::string listed;
    for (const auto& row : set.rows())
        listed += std::get<std::string>(row[column("ofcode")]) + " " + std::get<std::string>(row[column("ofname")]) +
                  " " + std::get<std::string>(row[column("taname")]) + "\n";
    EXPECT_EQ(listed, "990101 岚峰成长混合 岚峰基金\n990102 岚峰大盘精选 岚峰基金\n990201 鹭岑消费行业 鹭岑基金\n"
                      "990202 鹭岑纯债A 鹭岑基金\n990301 汀澜增长混合 汀澜基金\n990109 岚峰鼎新债券A 岚峰基金\n"
                      "990309 汀澜科创优选 汀澜基金\n");
}
