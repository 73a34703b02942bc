// Reading a trade login reply: session, accounts (split for margin), notices.
#include <gtest/gtest.h>

#include "trade/framework/TradeLoginReply.h"
#include "trade/support/RecordSetBuilder.h"

using tradetest::recordSet;

namespace {

// Three rows of one customer. Market 0 stands in both the first and the second row, so the market
// can't tell them apart; secuidtype does, being 0 in the second row alone. The margin test below
// relies on that difference.
std::shared_ptr<ZELTCRS> accounts() {
    return recordSet({"secuid", "name:utf16", "~market:utf16", "custid", "market:int", "secuidtype:int"},
                     {{"0055667788", "李华", "深A", "003088880002", "0", "1"},
                      {"0066778899", "李华", "深A", "003088880002", "0", "0"},
                      {"E055667788", "李华", "沪A", "003088880002", "1", "1"}});
}

} // namespace

TEST(TradeLoginReplyTest, SessionIsTheLastRowFollowedByNetaddr) {
    // The two rows differ in each column, so a reader that took the first row would fail on
    // session, prompt and singleflag alike.
    auto session = recordSet({"ER_String", "prompt:utf16", "singleflag"},
                             {{"fundid=1&trdpwd=9", "旧", "0"}, {"fundid=2&trdpwd=9", "春风", "1"}});
    auto reply = TradeLoginReply::read({session}, false, "mdn:1imei:imsi:mac:");
    EXPECT_EQ(reply.session, "fundid=2&trdpwd=9&netaddr=mdn:1imei:imsi:mac:");
    EXPECT_EQ(reply.prompt, "春风");
    EXPECT_EQ(reply.singleflag, "1");
    EXPECT_FALSE(reply.notices) << "no third set";

    // A row whose ER_String is empty still gives a session, with erString=nil in its place. A set
    // without rows, or no set at all, gives none.
    auto empty = recordSet({"ER_String", "prompt", "singleflag"}, {{"", "", ""}});
    EXPECT_EQ(TradeLoginReply::read({empty}, false, "n").session, "erString=nil&netaddr=n");
    auto none = recordSet({"ER_String"}, {});
    EXPECT_FALSE(TradeLoginReply::read({none}, false, "n").session);
    EXPECT_FALSE(TradeLoginReply::read({}, false, "n").session);
}

TEST(TradeLoginReplyTest, MarginLoginsSplitOrdinaryAccountsOff) {
    // Only ER_String is present here: the accounts are read without the prompt and singleflag
    // columns.
    auto session = recordSet({"ER_String"}, {{"fundid=3"}});
    auto margin = TradeLoginReply::read({session, accounts()}, true, "n");
    ASSERT_EQ(margin.accounts.size(), 2u);
    EXPECT_EQ(margin.accounts[0].secuid, "0055667788");
    EXPECT_EQ(margin.accounts[1].secuid, "E055667788");
    EXPECT_EQ(margin.accounts[1].marketCode, 1);
    EXPECT_EQ(margin.accounts[1].marketName, "沪A");
    EXPECT_EQ(margin.accounts[1].secuName, "李华");
    EXPECT_EQ(margin.accounts[1].custid, "003088880002");
    ASSERT_EQ(margin.accountsPT.size(), 1u);
    EXPECT_EQ(margin.accountsPT[0].secuid, "0066778899");

    // The same sets with the margin flag off: the row of secuidtype 0 stays among the accounts,
    // and accountsPT is empty.
    auto ordinary = TradeLoginReply::read({session, accounts()}, false, "n");
    EXPECT_EQ(ordinary.accounts.size(), 3u);
    EXPECT_TRUE(ordinary.accountsPT.empty());
}

TEST(TradeLoginReplyTest, NoticesOfTheThirdSet) {
    auto session = recordSet({"ER_String"}, {{"fundid=3"}});
    auto notices = recordSet({"TITLE:utf16", "CONTENT:utf16", "BASE_DATE"},
                             {{"停机公告", "周六停机维护", "20240106"}, {"额度说明", "按市值计算", "20240107"}});
    // A fourth set must not disturb the three before it.
    auto extra = recordSet({"ignored"}, {{"x"}});
    auto reply = TradeLoginReply::read({session, accounts(), notices, extra}, false, "n");
    ASSERT_TRUE(reply.notices);
    ASSERT_EQ(reply.notices->size(), 2u);
    EXPECT_EQ((*reply.notices)[1], (TradeNotice{"额度说明", "按市值计算", "20240107"}));
}
