#include "trade/framework/TradeRequesterFixture.h"

TEST(TradeUnknownOutcomesTest, AFunctionIsNamedByItsFirstPairsWhereverTheyStand) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100", "500/6"},
        {"tc_mfuncno=500&tc_sfuncno=111&qty=20", "500/111"},
        {"fundid=1&trdpwd=9&Tc_MfuncNo=500&TC_SFUNCNO=220", "500/220"}, // the session first
        // The first pair of each name, as the server reads them.
        {"TC_MFUNCNO=500&TC_SFUNCNO=6&TC_SFUNCNO=7", "500/6"},
        {"TC_MFUNCNO=500&tc_mfuncno=501&TC_SFUNCNO=6", "500/6"},
        {"tc_sfuncno=6&tc_mfuncno=500&stkcode=1&TC_MFUNCNO=100", "500/6"},
        {"TC_MFUNCNO=500&stkcode=1", std::nullopt},
        {"TC_MFUNCNO=500&TC_SFUNCNO=", std::nullopt},
        {"xtc_mfuncno=500&tc_sfuncno=6", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, function] : cases)
        EXPECT_EQ(TradeUnknownOutcomes::functionOf(text), function) << text;
}

// An order is read from its request text as the counter reads it (the
// first value of each name, names in any case): pages that send the same
// business for the same thing name the same order, whatever their price,
// quantity, order type, times, session or spelling; another business of the
// same code, another account, thing, market or function is another order.
TEST(TradeUnknownOutcomesTest, OneRuleNamesAnOrderFromTheTextTheCounterReads) {
    const std::string session = "fundid=10018888&custid=1&orgid=0001&logintype=0&trdpwd=111111";
    auto order = [&](const std::string& pairs) {
        return "TC_MFUNCNO=500&TC_SFUNCNO=6&" + session + "&" + pairs + "&ordertime=1796884200";
    };
    struct Case {
        const char* name;
        std::string a, b;
        bool same;
    };
    const std::string ipo = "stkcode=732168&qty=1000&market=1&secuid=A112233445&bsflag=B";
    const Case cases[] = {
        // One business from two pages, or twice with other figures.
        {"new-share subscription and a buy of its code", order(ipo + "&price=10.60"),
         order("stkcode=732168&price=10.600&qty=500&market=1&secuid=A112233445&bsflag=B"), true},
        {"a limit and a market-price buy",
         order("stkcode=600100&price=4.20&qty=100&market=1&secuid=A1&bsflag=B"),
         order("stkcode=600100&price=0.00&qty=300&market=1&secuid=A1&bsflag=d&marktype=1"), true},
        {"a limit and a market-price sell",
         order("stkcode=000001&price=9&qty=100&market=0&secuid=0001&bsflag=S"),
         order("stkcode=000001&price=0&qty=100&market=0&secuid=0001&bsflag=j"), true},
        {"the tender offer's typed price",
         order("stkcode=600100&qty=100&market=1&secuid=A1&bsflag=Y&price=4.20"),
         order("stkcode=600100&qty=200&market=1&secuid=A1&bsflag=Y&price=4.35"), true},
        {"names in any case, a number however written, spaces",
         "tc_mfuncno=500&" + session + "&MARKET=01&tc_sfuncno=6&StkCode=732168 &BSFLAG=B&secuid=A112233445",
         order(ipo), true},
        {"a pair left out counts at the counter's default",
         order("stkcode=600100&market=1&secuid=E1&bsflag=7&creditid=0"),
         order("stkcode=600100&market=1&secuid=E1&bsflag=7"), true},
        {"a later pair of a name the counter does not read", order(ipo),
         order(ipo + "&stkcode=600100&fundid=9"), true},
        {"a vote's proposal however written",
         "tc_mfuncno=500&tc_sfuncno=213&stkcode=738114&orderprice=1.00&orderqty=1",
         "tc_mfuncno=500&tc_sfuncno=213&stkcode=738114&orderprice=01&orderqty=2", true},
        {"a password change", "tc_mfuncno=500&tc_sfuncno=12&" + session + "&oldpwd=1&newpwd=2",
         "tc_mfuncno=500&tc_sfuncno=12&" + session + "&oldpwd=3&newpwd=4", true},
        // Different businesses of one code, or another thing.
        {"buy and sell", order("stkcode=600100&market=1&secuid=A1&bsflag=B"),
         order("stkcode=600100&market=1&secuid=A1&bsflag=f"), false},
        {"pledge in and out", order("stkcode=019666&price=1.00&qty=10&market=1&secuid=A1&bsflag=0n"),
         order("stkcode=019666&price=1.00&qty=10&market=1&secuid=A1&bsflag=0p"), false},
        {"financing and lending repo", order("stkcode=204001&price=2.1&qty=10&market=1&secuid=A1&bsflag=B"),
         order("stkcode=204001&price=2.1&qty=10&market=1&secuid=A1&bsflag=S"), false},
        {"conversion and put-back", order("stkcode=113050&qty=10&market=1&secuid=A1&bsflag=G"),
         order("stkcode=113050&qty=10&market=1&secuid=A1&bsflag=H"), false},
        {"financing buy and collateral buy",
         order("stkcode=600100&market=1&secuid=E1&bsflag=B&creditid=0&creditflag=a"),
         order("stkcode=600100&market=1&secuid=E1&bsflag=B&creditid=0&creditflag=6"), false},
        {"the two bank directions",
         "tc_mfuncno=500&tc_sfuncno=21&" + session + "&moneytype=0&bankcode=1001&banktrantype=1&tranamt=100",
         "tc_mfuncno=500&tc_sfuncno=21&" + session + "&moneytype=0&bankcode=1001&banktrantype=2&tranamt=100",
         false},
        {"the two markets", order("stkcode=000001&market=0&secuid=0001&bsflag=B"),
         order("stkcode=000001&market=1&secuid=A1&bsflag=B"), false},
        {"another shareholder account", order(ipo), order("stkcode=732168&market=1&secuid=A2&bsflag=B"),
         false},
        {"another code", order(ipo), order("stkcode=732169&market=1&secuid=A112233445&bsflag=B"), false},
        {"a code without its leading zero", order("stkcode=002111&market=0&bsflag=B"),
         order("stkcode=2111&market=0&bsflag=B"), false},
        {"another function", order(ipo), "TC_MFUNCNO=500&TC_SFUNCNO=4&" + session + "&" + ipo, false},
        {"another proposal", "tc_mfuncno=500&tc_sfuncno=213&stkcode=738114&orderprice=1",
         "tc_mfuncno=500&tc_sfuncno=213&stkcode=738114&orderprice=1.01", false},
        {"another conversion target", order("stkcode=510050&price=1000510300&qty=1&bsflag=k"),
         order("stkcode=510050&price=1000159919&qty=1&bsflag=k"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TradeUnknownOutcomes::orderOf(c.a) == TradeUnknownOutcomes::orderOf(c.b), c.same)
            << TradeUnknownOutcomes::orderOf(c.a) << "\n"
            << TradeUnknownOutcomes::orderOf(c.b);
    }
    // Each pair that names an order tells two orders apart on its own; a
    // pair with a default stands for it when left out.
    struct Pair {
        const char* name;
        const char *one, *other;
        const char* fallback = nullptr; // the counter's value of a missing pair
    };
    const Pair pairs[] = {
        {"fundid", "10018888", "10019999"},
        {"secuid", "A1", "A2"},
        {"outfundid", "1", "2"},
        {"infundid", "1", "2"},
        {"linksecuid", "A1", "A2"},
        {"stkcode", "600100", "600101"},
        {"market", "0", "1"},
        {"linkmarket", "0", "1"},
        {"secumarket", "0", "1"},
        {"ofcode", "990101", "990102"},
        {"otherofcode", "990101", "990102"},
        {"fundcode", "F1", "F2"},
        {"tacode", "98", "99"},
        {"prodcode", "P1", "P2"},
        {"pdctcode", "C1", "C2"},
        {"remark", "R1", "R2"},
        {"promiseno", "11", "12"},
        {"ordersno", "1008", "1009"},
        {"snos", "1008", "1009"},
        {"sno", "7", "8"},
        {"orderdate", "20261209", "20261210"},
        {"sysdate", "20261209", "20261210"},
        {"matchcode", "M1", "M2"},
        {"matchdate", "20261209", "20261210"},
        {"reservedate", "20261209", "20261210"},
        {"survey_sn", "1", "2"},
        {"bankcode", "1001", "1002"},
        {"moneytype", "1", "2", "0"},
        {"bsflag", "B", "S"},
        {"creditid", "1", "2", "0"},
        {"creditflag", "a", "6"},
        {"banktrantype", "1", "2"},
        {"action", "1", "2"},
        {"prebooktype", "1", "2"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        auto with = [&](const char* value) {
            return "TC_MFUNCNO=500&TC_SFUNCNO=6&qty=100&" + std::string(pair.name) + "=" + value;
        };
        EXPECT_NE(TradeUnknownOutcomes::orderOf(with(pair.one)),
                  TradeUnknownOutcomes::orderOf(with(pair.other)));
        if (pair.fallback) {
            EXPECT_EQ(TradeUnknownOutcomes::orderOf(with(pair.fallback)),
                      TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&qty=100"));
        }
    }
    // What no pair names (a permission the server's own text grants) tells
    // two orders apart; a password never shows in the name.
    const std::string grant = "TC_MFUNCNO=500&TC_SFUNCNO=211&rightcode=1&" + session;
    EXPECT_NE(TradeUnknownOutcomes::orderOf(grant, "创业板"), TradeUnknownOutcomes::orderOf(grant, "科创板"));
    EXPECT_EQ(TradeUnknownOutcomes::orderOf(grant).find("111111"), std::string::npos);
}

// A mark kept under the earlier naming (the pairs each page named, a side)
// stands for every order of today's naming that agrees with it on its
// function and on what it names, as today's rule reads the values; what
// either leaves unnamed is not compared. One that cannot be read as any
// order makes the account's earlier outcomes unreadable, until the customer
// goes on without it.
TEST(TradeUnknownOutcomesTest, AMarkOfTheEarlierNamingStandsForTheOrdersItNames) {
    testsupport::PhoneWindow phone;
    tradetest::ServerTime serverTime;
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    ASSERT_FALSE(path.empty());
    const std::string buy = "TC_MFUNCNO=500&TC_SFUNCNO=6&fundid=10018888&secuid=A1&stkcode=600100&market=1";
    const struct {
        const char* earlier;
        std::string text;
        const char* thing;
        bool standsFor;
    } cases[] = {
        // The stock form: its stock, credit flag and side.
        {"500/6|creditflag=&market=1&stkcode=600100|B", buy + "&bsflag=B&price=10.5&qty=100", "", true},
        {"500/6|creditflag=&market=1&stkcode=600100|B", buy + "&bsflag=a", "", true},
        {"500/6|creditflag=&market=01&stkcode= 600100 |B", buy + "&bsflag=B", "", true},
        {"500/6|creditflag=&market=1&stkcode=600100|B", buy + "&bsflag=S", "", false},
        {"500/6|creditflag=&market=1&stkcode=600100|B", buy + "&bsflag=0w", "", true},
        {"500/6|creditflag=&market=1&stkcode=600100|B", buy + "&bsflag=B&creditflag=1", "", false},
        {"500/6|creditflag=&market=1&stkcode=600100|B",
         "TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100&market=2&bsflag=B", "", false},
        {"500/6|creditflag=&market=1&stkcode=600100|B",
         "TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600101&market=1&bsflag=B", "", false},
        {"500/6|creditflag=&market=1&stkcode=600100|B", "TC_MFUNCNO=500&TC_SFUNCNO=7&stkcode=600100&bsflag=B",
         "", false},
        // Its business flag among its pairs, read as today's rule reads it.
        {"500/6|bsflag=a&market=1&promiseno=77&stkcode=400001",
         "TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=400001&market=1&bsflag=B&promiseno=77", "", true},
        {"500/6|bsflag=a&market=1&promiseno=77&stkcode=400001",
         "TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=400001&market=1&bsflag=B&promiseno=78", "", false},
        // A pair left empty stands for the counter's default.
        {"500/210|infundid=2&moneytype=&outfundid=1", "TC_MFUNCNO=500&TC_SFUNCNO=210&outfundid=1&infundid=2",
         "", true},
        {"500/210|infundid=2&moneytype=&outfundid=1",
         "TC_MFUNCNO=500&TC_SFUNCNO=210&outfundid=1&infundid=2&moneytype=1", "", false},
        // A price names the thing where today's name holds it.
        {"500/213|market=1&orderprice=1.0&stkcode=600100",
         "TC_MFUNCNO=500&TC_SFUNCNO=213&stkcode=600100&market=1&orderprice=1", "", true},
        {"500/213|market=1&orderprice=1.0&stkcode=600100",
         "TC_MFUNCNO=500&TC_SFUNCNO=213&stkcode=600100&market=1&orderprice=2", "", false},
        {"500/6|ofcode=510050&price=1.5", "TC_MFUNCNO=500&TC_SFUNCNO=6&ofcode=510050&bsflag=1&price=2", "",
         true},
        // What no pair names.
        {"500/211||创业板", "TC_MFUNCNO=500&TC_SFUNCNO=211&rightcode=1", "创业板", true},
        {"500/211||创业板", "TC_MFUNCNO=500&TC_SFUNCNO=211&rightcode=1", "科创板", false},
        // By its function alone.
        {"500/102|", "TC_MFUNCNO=500&TC_SFUNCNO=102&newpwd=1", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " / " + c.text);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(tradetest::kInSession);
        tradetest::ServerTime::tell(tradetest::kInSession);
        tradetest::writeMarksFile(account, {tradetest::markEntry(c.earlier, tradetest::kInSession - 60)});
        TradeUnknownOutcomes read(account, path);
        EXPECT_FALSE(read.isEarlierUnreadable());
        EXPECT_EQ(read.find(TradeUnknownOutcomes::orderOf(c.text, c.thing)) != nullptr, c.standsFor);
    }

    for (const char* unreadable : {"600100", "500/6", "5x0/6|stkcode=600100", "500/6|stkcode", "?|a=1|b|B",
                                   "500/6|remark=a|b&stkcode=600100|B"}) {
        SCOPED_TRACE(unreadable);
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::writeMarksFile(account, {tradetest::markEntry(unreadable, tradetest::kInSession - 60)});
        TradeUnknownOutcomes read(account, path);
        EXPECT_TRUE(read.isEarlierUnreadable());
        EXPECT_EQ(read.find(TradeUnknownOutcomes::orderOf(buy)), nullptr);
        EXPECT_TRUE(TradeUnknownOutcomes(account, path).isEarlierUnreadable()) << "kept for a later start";
        read.goOnWithoutEarlier();
        EXPECT_FALSE(read.isEarlierUnreadable());
        EXPECT_FALSE(TradeUnknownOutcomes(account, path).isEarlierUnreadable()) << "forgotten";
    }
    foundation::WallClock::useSystem();
    TradeDataBase::sharedInstance().resetForTesting();
}

// A mark of the earlier naming that stands for several orders of today's
// (here, buys on either shareholder account of the market) is taken by each
// as its own once, in this run and the next: the entry one of them takes
// follows today's rules from then on (its submit booked, it goes at once),
// and the mark stays for the others.
TEST(TradeUnknownOutcomesTest, AMarkOfTheEarlierNamingIsTakenOnceByEachOrderItStandsFor) {
    testsupport::PhoneWindow phone;
    tradetest::ServerTime serverTime;
    TradeDataBase::sharedInstance().resetForTesting();
    foundation::WallClock::useRunLoop(tradetest::kInSession);
    tradetest::ServerTime::tell(tradetest::kInSession);
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    ASSERT_FALSE(path.empty());
    auto buy = [](const char* secuid) {
        return TradeUnknownOutcomes::orderOf(std::string("TC_MFUNCNO=500&TC_SFUNCNO=6&secuid=") + secuid +
                                             "&stkcode=600100&market=1&bsflag=B");
    };
    tradetest::writeMarksFile(account, {tradetest::markEntry("500/6|creditflag=&market=1&stkcode=600100|B",
                                                             tradetest::kInSession - 60)});
    {
        TradeUnknownOutcomes marks(account, path);
        const TradeUnknownOutcome* taken = marks.find(buy("A1"));
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->order, buy("A1"));
        EXPECT_EQ(taken->note.what, "操作类别:买入委托");
        EXPECT_EQ(taken->sentAt, foundation::Date(tradetest::kInSession - 60));
        marks.remove(buy("A1")); // booked
        EXPECT_EQ(marks.find(buy("A1")), nullptr);
        EXPECT_NE(marks.find(buy("A2")), nullptr);
    }
    TradeUnknownOutcomes restarted(account, path);
    EXPECT_EQ(restarted.find(buy("A1")), nullptr) << "after a restart";
    EXPECT_NE(restarted.find(buy("A2")), nullptr);
    EXPECT_NE(restarted.find(buy("A3")), nullptr);
    foundation::WallClock::useSystem();
    TradeDataBase::sharedInstance().resetForTesting();
}
