/*
 * Exercises the trade store through its public calls: editing and reading the session string,
 * indexing bank links and deriving lists from them, and looking up names, price colours, order
 * types and the lock time. The store is one shared object, so the fixture resets it on both sides
 * of each test. Tests of stored state first load it, with a session string or a made-up bank-link
 * reply, and then compare what the getters return. Steps within such a test build on each other,
 * so moving a load or a clear changes what the later expectations see.
 */
#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "quote/HeldBytes.h"
#include "quote/RecordSetBuilder.h"
#include "shell/MyColor.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/RecordSetBuilder.h"

namespace {

// Holds a reference to the shared store, not a copy. The reset in SetUp guards against state left
// by code outside this fixture, and the one in TearDown keeps this test's state from reaching
// others. login passes an empty account list, which leaves the stored accounts as they are.
class TradeDataBaseTest : public ::testing::Test {
protected:
    TradeDataBase& store = TradeDataBase::sharedInstance();
    void SetUp() override { store.resetForTesting(); }
    void TearDown() override { store.resetForTesting(); }
    void login(const std::string& session) { store.setErString(session, {}); }
};

// A bank-link reply: bank code, currency, fund account, sequence of each
// link, then its transfer type ("1") and name ("银行" and the code) when
// given.
std::shared_ptr<ZELTCRS> links(const std::vector<std::vector<std::string>>& rows) {
    // Each row needs at least four strings, since the first four are read unchecked; the fifth and
    // sixth are optional. The cells are reordered to match the column names below: {"01", "0",
    // "F1", "0"} becomes 01, 银行01, 0, 1, F1, 0, 1, 0.
    std::vector<std::vector<std::string>> cells;
    for (const auto& r : rows)
        cells.push_back({r[0], r.size() > 5 ? r[5] : "银行" + r[0], r[1], r.size() > 4 ? r[4] : "1", r[2], r[3], "1", "0"});
    return tradetest::recordSet(
        {"bankcode", "bankname", "moneytype", "banktrantype", "fundid", "fundseq", "fundpwdflag", "bankpwdflag"},
        cells);
}

// Joins the indexes in list order, so one string comparison checks the count, the order and the
// values together.
std::string indexes(const std::vector<TradeOrderType>& types) {
    std::string out;
    for (const auto& t : types)
        out += t.index;
    return out;
}

std::string keys(const std::vector<TradeOrderType>& types) {
    std::string out;
    for (const auto& t : types)
        out += t.key;
    return out;
}

} // namespace

TEST_F(TradeDataBaseTest, SessionStringEdits) {
    struct Case {
        const char* session;
        const char* fundid;
        const char* byFundid;
    };
    const Case cases[] = {
        {"a=1&fundid=9&b=2", "7", "a=1&fundid=7&b=2"},
        {"&a=1&fundid=9", "7", "a=1&fundid=7"},                       // the empty first piece goes
        {"fundid=1&x=2&fundid=3", "5", "fundid=5&x=2&fundid=5"},      // every fundid pair
        {"fundidtype=2&fundid=1", "5", "fundidtype=2&fundid=5"},      // only the pair named so
        {"a=1", "5", "a=1"},
    };
    for (const Case& c : cases) {
        // Storing a new string replaces the previous case's, so the cases are independent of each
        // other.
        login(c.session);
        EXPECT_EQ(store.getNewErStringByFundid(c.fundid), c.byFundid) << c.session;
        EXPECT_EQ(store.erString(), c.session) << "the stored string stays";
    }
    // With no session this getter gives an empty string, whereas the password replacement tested
    // below gives no value at all.
    store.clearDataBase();
    EXPECT_EQ(store.getNewErStringByFundid("7"), "");
}

TEST_F(TradeDataBaseTest, PasswordReplacement) {
    EXPECT_EQ(store.getErStringReplaceNewPwd("123456"), std::nullopt) << "no session";
    login("fundid=1&trdpwd=111&orgid=8");
    // An empty password yields no value even though a session is stored, so a caller can't tell
    // this from having no session.
    EXPECT_EQ(store.getErStringReplaceNewPwd(""), std::nullopt);
    EXPECT_EQ(store.getErStringReplaceNewPwd("222"), "fundid=1&trdpwd=222&orgid=8");

    // The last trdpwd piece is the one replaced, wherever it occurs; a pair
    // whose key only ends in trdpwd is left alone.
    login("trdpwd=1&newtrdpwd=1&x=2&trdpwd=3&y=trdpwd=3");
    EXPECT_EQ(store.getErStringReplaceNewPwd("9"), "trdpwd=1&newtrdpwd=1&x=2&trdpwd=9&y=trdpwd=3");

    login("fundid=1&x=2");
    EXPECT_EQ(store.getErStringReplaceNewPwd("9"), "fundid=1&x=2") << "no trdpwd: an unchanged copy";

    login("fundid=1&trdpwd=111");
    // This variant edits the stored string in place. An empty password must leave it untouched, or
    // the session would lose its working password.
    store.erStringReplaceNewPwd("");
    EXPECT_EQ(store.erString(), "fundid=1&trdpwd=111");
    store.erStringReplaceNewPwd("555");
    EXPECT_EQ(store.erString(), "fundid=1&trdpwd=555");
}

TEST_F(TradeDataBaseTest, LastMatchingPieceGettersAndLockText) {
    EXPECT_EQ(store.getFundidFromErString(), std::nullopt);
    // fundid occurs twice to show that the last one wins: 222 is returned, and it also becomes
    // inputid in the lock text.
    login("fundid=111&orgid=0012&logintype=1&fundid=222");
    EXPECT_EQ(store.getFundidFromErString(), "222");
    EXPECT_EQ(store.getOrgidFromErString(), "0012");
    EXPECT_EQ(store.getLoginTypeFromErString(), "1");
    EXPECT_EQ(store.getLockUrl(), "TC_MFUNCNO=500&TC_SFUNCNO=501&operway=B&soft_name=400&inputtype=Z&orgid=0012"
                                  "&inputid=222&logintype=1");
    // Without an orgid the getter reports no value, but the lock text falls back to 0000. A
    // missing logintype leaves its field present and empty.
    login("fundid=9");
    EXPECT_EQ(store.getOrgidFromErString(), std::nullopt);
    EXPECT_EQ(store.getLockUrl(),
              "TC_MFUNCNO=500&TC_SFUNCNO=501&operway=B&soft_name=400&inputtype=Z&orgid=0000&inputid=9&logintype=");
}

TEST_F(TradeDataBaseTest, SetUpAndClear) {
    EXPECT_FALSE(store.isAvailable());
    EXPECT_TRUE(store.newSharesNeedShow());
    AccountInfo sz{"0123456789", "深A", "张三", "C1", 0};
    AccountInfo sh{"A123456789", "沪A", "张三", "C1", 1};
    store.setErString("fundid=1", {sz, sh});
    store.setErString(std::nullopt, {});
    EXPECT_TRUE(store.isAvailable());
    EXPECT_EQ(store.erString(), "fundid=1") << "no text keeps the session";
    EXPECT_EQ(store.account().size(), 2u) << "an empty list keeps the accounts";
    store.setErStringPT({});
    EXPECT_TRUE(store.accountPT().empty());
    store.setErStringPT({sz});
    store.setPrompt("我的预留信息");
    store.setCheckcode("1234");
    store.bullion().push_back({"公告", "内容", "20240101"});
    store.readFundTransferData(links({{"01", "0", "F1", "0"}}));
    store.setNewSharesNeedShow(false);
    // The outcome is filed under the account named by the session. That key is built from
    // logintype, orgid and fundid, with absent parts left blank, so "fundid=1" gives
    // "logintype=&orgid=&fundid=1".
    store.unknownOutcomes().add({"500/6|stkcode=600100", {}, foundation::Date::now(), "网络连接中断"});
    EXPECT_EQ(store.outcomeAccount(), "logintype=&orgid=&fundid=1");

    store.clearDataBase();
    EXPECT_FALSE(store.isAvailable());
    EXPECT_EQ(store.outcomeAccount(), "");
    // With the session gone there is no current account, so the current list is empty; the entry
    // itself is still found when its account key is given.
    EXPECT_TRUE(store.unknownOutcomes().empty());
    EXPECT_EQ(store.unknownOutcomesOf("logintype=&orgid=&fundid=1").size(), 1u)
        << "kept for the account's next login";
    EXPECT_EQ(store.erString(), std::nullopt);
    EXPECT_TRUE(store.account().empty());
    EXPECT_TRUE(store.accountPT().empty());
    EXPECT_FALSE(store.isHadFundTransfer());
    EXPECT_TRUE(store.newSharesNeedShow());
    // The prompt, the check code and the bullion notices outlive the clearing, unlike the session,
    // accounts and bank links above.
    EXPECT_EQ(store.getPrompt(), "我的预留信息");
    EXPECT_EQ(store.getCheckcode(), "1234");
    EXPECT_EQ(store.bullion().size(), 1u);
}

TEST_F(TradeDataBaseTest, BankEntriesDedupeAndOrder) {
    auto reply = links({{"01", "2", "F1", "1"},
                        {"02", "0", "F2", "1"},
                        {"03", "0", "F2", "1"},
                        {"04", "1", "F1", "1"},
                        {"05", "0", "F9", "0"},
                        // Fields run together alike, links apart.
                        {"1", "23", "F", "0"},
                        {"12", "3", "F", "0"},
                        // Name and sequence are not compared: the second's link.
                        {"02", "0", "F2", "7", "1", "另一个名字"}});
    store.readFundTransferData(reply);
    // Eight rows give seven entries, because the last repeats the second in bank, currency,
    // transfer type and fund account. The entry keeps the first row's name and sequence. The links
    // 1/23/F and 12/3/F both join to "123F", so a key made by plain joining would wrongly merge
    // them.
    EXPECT_EQ(store.fundTransfer().size(), 7u);
    EXPECT_EQ(store.fundTransfer()[1].bankname, "银行02");
    EXPECT_EQ(store.fundTransfer()[1].fundseq, "1");
    EXPECT_EQ(store.fundTransfer()[6].bankcode, "12");
    EXPECT_EQ(store.fundTransfer()[7].bankcode, "") << "past the end";

    std::vector<std::string> money;
    const auto currencies = store.getShowMoneyArray();
    for (std::size_t i = 0; i < currencies.size(); ++i)
        money.push_back(currencies[i].moneytype + ":" + currencies[i].bankcode);
    // One entry per currency, each showing the first link that came for it: 02 stands for currency
    // 0 although 05 is the main account. Currencies sort by number, as text order would put 23
    // before 3.
    EXPECT_EQ(money, (std::vector<std::string>{"0:02", "1:04", "2:01", "3:12", "23:1"}));

    std::vector<std::string> banks;
    const auto accounts = store.getShowBankArrayByMoneyType("0");
    for (std::size_t i = 0; i < accounts.size(); ++i)
        banks.push_back(accounts[i].bankcode);
    // Currency 0 has links 02 and 03 on F2 and 05 on F9. 03 is dropped because F2 is already
    // listed, and 05 moves to the front because its sequence is 0.
    EXPECT_EQ(banks, (std::vector<std::string>{"05", "02"})) << "main account first, one per fund account";
    EXPECT_EQ(store.getShowBankArrayByMoneyType("1").size(), 1u);
    EXPECT_EQ(store.getShowBankArrayByMoneyType("0").size(), 2u) << "asked again after another currency";

    // The arguments are bank code, currency, transfer type and fund account, and all must match:
    // transfer type 2 finds nothing below, and neither does a missing bank code.
    EXPECT_EQ(store.getFundTransferInfoByBankcode("04", "1", "1", "F1")->bankcode, "04");
    EXPECT_EQ(store.getFundTransferInfoByBankcode("04", "1", "2", "F1"), std::nullopt);
    EXPECT_EQ(store.getFundTransferInfoByBankcode(std::nullopt, "1", "1", "F1"), std::nullopt);

    // Long fields are told apart by their start (the first 16 KiB), and a
    // link is found by its whole fields; its entry holds them whole.
    std::string longCode;
    while (longCode.size() < 100000) longCode += "银行代码";
    // The two codes differ only in a final x after some 100,000 bytes, far beyond the compared
    // start, so they count as one link and the first is kept. Reading a reply also replaces the
    // seven earlier entries.
    store.readFundTransferData(links({{longCode, "0", "F1", "1"}, {longCode + "x", "0", "F1", "1"}}));
    ASSERT_EQ(store.fundTransfer().size(), 1u);
    EXPECT_EQ(store.fundTransfer()[0].bankcode, longCode);
    ASSERT_TRUE(store.getFundTransferInfoByBankcode(longCode, "0", "1", "F1"));
    EXPECT_EQ(store.getFundTransferInfoByBankcode(longCode, "0", "1", "F1")->bankcode, longCode);
    EXPECT_EQ(store.getShowBankArrayByMoneyType("0").size(), 1u);
    store.removeFundTransferAllData();
    EXPECT_FALSE(store.isHadFundTransfer());
    EXPECT_TRUE(store.getShowMoneyArray().empty());
}

// A link per record of 4 bytes (one integer column, every value its own,
// the other fields absent): the store keeps the reply and a few bytes a
// link, not an entry of texts each, and its lists read as the links came.
TEST_F(TradeDataBaseTest, ALinkPerFewBytesIsKeptWithinAMultipleOfThem) {
    constexpr int kLinks = 1 << 18;
    RecordSetBuilder builder;
    builder.column("bankcode", RecordSetBuilder::Int32);
    for (int i = 0; i < kLinks; ++i) builder.row({std::int64_t(i)});
    builder.row({std::int64_t(7)}); // the same link again
    const auto body = std::make_shared<const std::vector<std::uint8_t>>(builder.bytes());
    builder = RecordSetBuilder();
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    ASSERT_TRUE(sets && sets->size() == 1);
    // The baseline is taken once the reply is already in memory, so the difference covers what the
    // store adds plus the two lists still alive below. The limit of 16 times the reply allows
    // roughly 64 bytes a link.
    const std::size_t before = quotetest::heldBytes();
    store.readFundTransferData((*sets)[0]);
    const auto currencies = store.getShowMoneyArray();
    const auto accounts = store.getShowBankArrayByMoneyType("");
    const std::size_t held = quotetest::heldBytes() - before;
    EXPECT_LE(held, 16 * body->size()) << held / body->size() << " times the answer";

    // The repeated 7 adds no entry. Integer cells read back as decimal text, and the absent
    // columns read as empty, which puts every link under one currency and one fund account.
    ASSERT_EQ(store.fundTransfer().size(), std::size_t(kLinks));
    EXPECT_EQ(store.fundTransfer()[0].bankcode, "0");
    EXPECT_EQ(store.fundTransfer()[kLinks - 1].bankcode, std::to_string(kLinks - 1));
    ASSERT_EQ(currencies.size(), 1u);
    EXPECT_EQ(currencies[0].bankcode, "0");
    ASSERT_EQ(accounts.size(), 1u) << "one fund account (none named)";
    EXPECT_EQ(accounts[0].bankcode, "0");
    EXPECT_EQ(store.getFundTransferInfoByBankcode(std::to_string(kLinks - 1), "", "", "")->bankcode,
              std::to_string(kLinks - 1));
    // The values run from 0 to kLinks - 1, so kLinks is the first one with no link.
    EXPECT_EQ(store.getFundTransferInfoByBankcode(std::to_string(kLinks), "", "", ""), std::nullopt);
}

TEST_F(TradeDataBaseTest, NamesAndColours) {
    EXPECT_EQ(TradeDataBase::getMoneyName("0"), "人民币");
    EXPECT_EQ(TradeDataBase::getMoneyName("1"), "港元");
    EXPECT_EQ(TradeDataBase::getMoneyName("2"), "美金");
    // An unknown currency gives an empty name, while a missing one gives no value.
    EXPECT_EQ(TradeDataBase::getMoneyName("3"), "");
    EXPECT_EQ(TradeDataBase::getMoneyName(std::nullopt), std::nullopt);
    // Sequence 0 marks the main account, which gets the suffix; other sequences leave the name as
    // it is.
    EXPECT_EQ(TradeDataBase::getBankName("工商银行", "0"), "工商银行（主）");
    EXPECT_EQ(TradeDataBase::getBankName("工商银行", "2"), "工商银行");
    EXPECT_EQ(TradeDataBase::getBankName(std::nullopt, "0"), std::nullopt);

    EXPECT_EQ(TradeDataBase::getShowPriceColor("10.51", "10.5"), MyColor::rgbRise());
    EXPECT_EQ(TradeDataBase::getShowPriceColor("10.49", "10.5"), MyColor::rgbFall());
    // Prices compare as numbers, not text, so 10.50 equals 10.5. With no reference price the
    // colour is the neutral one.
    EXPECT_EQ(TradeDataBase::getShowPriceColor("10.50", "10.5"), MyColor::rgbEqual());
    EXPECT_EQ(TradeDataBase::getShowPriceColor("10.50", std::nullopt), MyColor::rgbEqual());
}

TEST_F(TradeDataBaseTest, OrderTypesPerMarketAndSide) {
    struct Case {
        std::int32_t market, side;
        bool repo;
        const char* keys;
        const char* indexes;
    };
    // Each character stands for one order type, in display order: market 0, side 0 offers six,
    // from B/1 to e/6. The repo flag cuts market 1 down to the limit order alone, and market 2
    // offers only that on either side tried.
    const Case cases[] = {
        {0, 0, false, "Babcde", "123456"}, {0, 1, false, "Sfghij", "BCDEFH"}, {1, 0, false, "Bdq", "789"},
        {1, 1, false, "Sir", "IJK"},       {1, 0, true, "B", "A"},             {1, 1, true, "S", "L"},
        {2, 0, false, "B", "A"},           {2, 5, false, "S", "L"},
    };
    for (const Case& c : cases) {
        auto types = TradeDataBase::getOrderTypeDescript(c.market, c.side, c.repo);
        EXPECT_EQ(keys(types), c.keys) << c.market << "/" << c.side << "/" << c.repo;
        EXPECT_EQ(indexes(types), c.indexes) << c.market << "/" << c.side << "/" << c.repo;
        // Stops the test here on an empty list, since the next lines read its first element.
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types[0].name, "限价委托");
        EXPECT_TRUE(types[0].isLimit());
    }
    // The last of the six types for market 0, side 1, the one with key j and index H.
    EXPECT_EQ(TradeDataBase::getOrderTypeDescript(0, 1, false)[5].name, "全额成交或撤销委托");
}

TEST_F(TradeDataBaseTest, LockMinutesDefaultToFiveAndStay) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObjectForKey(TradeDataBase::kLockTimeKey);
    // Reading with nothing stored returns 5 and also writes it, which the next line confirms in
    // the defaults.
    EXPECT_EQ(TradeDataBase::getLockTimeMinites(), 5);
    EXPECT_EQ(defaults.integerForKey(TradeDataBase::kLockTimeKey), 5);
    // Zero is a real setting and must not be taken for a missing one, or it would turn back into
    // 5.
    TradeDataBase::setLockTimeMinites(0);
    EXPECT_EQ(TradeDataBase::getLockTimeMinites(), 0);
    // The defaults are shared beyond this test, so the key is removed rather than left at 0.
    defaults.removeObjectForKey(TradeDataBase::kLockTimeKey);
}
