#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/ZELManager.h"
#include "support/PhoneWindow.h"
#include "support/UnopenableFile.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/TradeSubmitNote.h"
#include "trade/framework/TradeUnknownOutcomes.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/ResubmitQuestion.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"

#include <filesystem>
#include <functional>
#include <tuple>

namespace {

// A page with one query, as the trade pages write them.
class QuotePage : public SMTradeBaseView {
public:
    using SMTradeBaseView::SMTradeBaseView;
    std::vector<std::string> names;
    void query(const std::string& code) {
        requests().send("TradeReqStkInfo", TradeNetwork::kQueryTries,
                        TradeRequestText().functions(500, 101).session().pair("stkcode", code),
                        [this](const ZELTCRS::List& sets) {
                            trade::forEachRow(*sets.at(0), [&](ZELTCRS& row) {
                                names.push_back(row.toStringWithFieldName("stkname"));
                            });
                        });
    }
};

class TradeRequesterTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::FakeTradeNetwork net;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<QuotePage> page = std::make_shared<QuotePage>(gfx::Rect{0, 46, 320, 370});
    void SetUp() override {
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString("fundid=1&trdpwd=9", {});
        phone.window->addSubview(page);
    }
    void TearDown() override { TradeDataBase::sharedInstance().resetForTesting(); }
};

} // namespace

TEST(TradeRequestTextTest, BuildsAndRefuses) {
    TradeDataBase::sharedInstance().resetForTesting();
    EXPECT_EQ(TradeRequestText().functions(500, 302).session().pair("a", "1").text(),
              "TC_MFUNCNO=500&TC_SFUNCNO=302&a=1")
        << "no session, nothing added";
    EXPECT_EQ(TradeRequestText().functions(501, 29, true).raw("x=1").pair("n", std::int64_t(-3)).text(),
              "tc_mfuncno=501&tc_sfuncno=29&x=1&n=-3");
    EXPECT_EQ(TradeRequestText().session("a=1&b=2").functions(500, 1).text(),
              "a=1&b=2&TC_MFUNCNO=500&TC_SFUNCNO=1");
    for (const char* bad : {"1&trdpwd=0", "a=b", "50%", "x&"}) {
        TradeRequestText text;
        text.functions(500, 1).pair("ok", "1").pair("stkcode", bad).pair("later", "&");
        EXPECT_FALSE(text.ok()) << bad;
        EXPECT_EQ(text.text(), std::nullopt) << bad;
        EXPECT_EQ(text.refusedField(), "stkcode") << bad;
    }
}

TEST_F(TradeRequesterTest, SendsEncryptedAndDeliversTheReply) {
    page->query("000001");
    const auto* sent = net.last("TradeReqStkInfo");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text, "TC_MFUNCNO=500&TC_SFUNCNO=101&fundid=1&trdpwd=9&stkcode=000001");
    EXPECT_EQ(sent->tries, 3u);
    EXPECT_TRUE(sent->encrypted);
    EXPECT_TRUE(page->requests().isPending("TradeReqStkInfo"));
    ASSERT_TRUE(net.reply("TradeReqStkInfo", {tradetest::recordSet({"stkname"}, {{"平安银行"}, {"万科A"}})}));
    EXPECT_EQ(page->names, (std::vector<std::string>{"平安银行", "万科A"}));
    EXPECT_FALSE(page->requests().isPending("TradeReqStkInfo"));
    EXPECT_EQ(modals.count(), 0u);
}

TEST_F(TradeRequesterTest, ErrorSetsAndFailuresAreShownUnderErrorTitle) {
    page->query("000001");
    net.replyError("TradeReqStkInfo", "证券代码不存在");
    page->query("000001");
    net.fail("TradeReqStkInfo", {"后台异常(7)", 101});
    ASSERT_EQ(modals.count(), 2u);
    EXPECT_EQ(modals.shown()[0].title(), "错误提示");
    EXPECT_EQ(modals.shown()[0].message(), "证券代码不存在");
    EXPECT_EQ(modals.shown()[0].buttons(), (std::vector<std::string>{"关闭"}));
    EXPECT_EQ(modals.shown()[1].message(), "后台异常(7) [101]");
    EXPECT_TRUE(page->names.empty());
}

TEST_F(TradeRequesterTest, RefusedValuesSendNothing) {
    page->query("00&trdpwd=1");
    EXPECT_EQ(net.sent().size(), 0u);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "温馨提示");
}

TEST_F(TradeRequesterTest, OwnFailureHandlerAndFullWidthBrackets) {
    std::vector<std::string> failures;
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.onFailure = [&](const std::string& message) { failures.push_back(message); };
    page->requests().send("K", TradeNetwork::kSubmitTries, TradeRequestText().functions(500, 1), nullptr,
                          options);
    EXPECT_EQ(net.last("K")->tries, 1u);
    net.fail("K", {"请求失败", 5});
    EXPECT_EQ(failures, (std::vector<std::string>{"请求失败［5］"}));
    EXPECT_EQ(modals.count(), 0u);
}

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

// The marks of an earlier naming never meet an order named now: the file
// drops them as it is read, and never asks about them.
TEST(TradeUnknownOutcomesTest, MarksOfAnEarlierNamingAreDroppedAsTheFileIsRead) {
    testsupport::PhoneWindow phone;
    TradeDataBase::sharedInstance().resetForTesting();
    foundation::WallClock::useRunLoop(1796884200); // 14:30 in GMT+8
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    ASSERT_FALSE(path.empty());
    {
        TradeUnknownOutcomes earlier(account, path);
        earlier.add({"500/6|market=1&stkcode=600100|B", {"操作类别:买入委托", "委托查询"}, foundation::Date::now(),
                     "网络连接中断", false});
        earlier.add({TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100&bsflag=B"),
                     {"操作类别:买入委托", "委托查询"}, foundation::Date::now(), "网络连接中断", false});
    }
    TradeUnknownOutcomes read(account, path);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(read.find("500/6|market=1&stkcode=600100|B"), nullptr);
    EXPECT_EQ(TradeUnknownOutcomes(account, path).size(), 1u) << "written without it";
    foundation::WallClock::useSystem();
    TradeDataBase::sharedInstance().resetForTesting();
}

TEST(TradeSubmitNoteTest, AConfirmationGivesItsLinesWithoutItsQuestion) {
    const std::pair<const char*, const char*> cases[] = {
        {"操作类别:买入委托\n股东账号:A1\n\n是否确认以上买入委托?", "操作类别:买入委托\n股东账号:A1"},
        {"业务类别:银行转证券\n        银行:工商银行（主）\n转账金额:1.00\n确认提交委托?",
         "业务类别:银行转证券\n银行:工商银行（主）\n转账金额:1.00"},
        {"合同编号:9\n终止该笔澄利通业务的续做,是否确认?", "合同编号:9"},
        {"是否续作:是\n终止日期:20240102\n", "是否续作:是\n终止日期:20240102"},
        {"划出账号:1\n确认提交委托吗？", "划出账号:1"},
        {"预留信息:好吗?", "预留信息:好吗?"},
        {"确定要撤销选中所有委托?", "确定要撤销选中所有委托?"}, // a question alone
        {"", ""},
    };
    for (const auto& [confirmation, lines] : cases)
        EXPECT_EQ(TradeSubmitNote::linesOf(confirmation), lines) << confirmation;
}

namespace {

// A submit page: its order, as the stock pages send it, noted as confirmed;
// it acts on its stock.
class OrderPage : public QuotePage {
public:
    using QuotePage::QuotePage;
    bool order(const std::string& code, const std::string& qty = "100", std::string checkIn = "委托查询") {
        return requests().submit("Order", {what(code, qty), std::move(checkIn)}, text(code, qty), nullptr);
    }
    // The same order, its answer read by the page: a reply without the
    // order's number says the outcome is unknown.
    bool orderReading(const std::string& code, const std::string& qty = "100") {
        auto tell = trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知");
        return requests().submit("Order", {what(code, qty), "委托查询", tell}, text(code, qty),
                                 [this, tell](const ZELTCRS::List& sets) { tellAnswer("Order", tell, sets); });
    }

private:
    static std::string what(const std::string& code, const std::string& qty) {
        return "操作类别:买入委托\n证券代码:" + code + "\n买入数量:" + qty;
    }
    static TradeRequestText text(const std::string& code, const std::string& qty) {
        return TradeRequestText()
            .functions(500, 6)
            .session()
            .pair("stkcode", code)
            .pair("qty", qty)
            .pair("ordertime", std::int64_t(foundation::Date::now().timeIntervalSince1970()));
    }
};

// 2026-12-10 14:30:00 in GMT+8, within the day's session.
constexpr double kInSession = 1796884200;

class TradeResubmitTest : public TradeRequesterTest {
protected:
    std::shared_ptr<OrderPage> orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    void SetUp() override {
        TradeRequesterTest::SetUp();
        foundation::WallClock::useRunLoop(kInSession);
        phone.window->addSubview(orders);
    }
    void TearDown() override {
        foundation::WallClock::useSystem();
        TradeRequesterTest::TearDown();
    }
    void logIn(const std::string& session) {
        TradeDataBase::sharedInstance().clearDataBase();
        TradeDataBase::sharedInstance().setErString(session, {});
    }
    // The order goes and the line breaks before its answer.
    void lose(const std::string& code = "600100") {
        ASSERT_TRUE(orders->order(code));
        net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
        modals.closeAll();
    }
    // Whether the order asks before it goes ("取消" answers the question; an
    // order that goes gets the counter's answer).
    bool asks(const std::string& code = "600100") {
        modals.clear();
        const std::size_t before = net.count("Order");
        EXPECT_TRUE(orders->order(code));
        const bool asked = !modals.question().empty();
        if (asked)
            modals.press("取消");
        else
            net.reply("Order", {});
        EXPECT_EQ(net.count("Order"), before + (asked ? 0 : 1));
        modals.closeAll();
        return asked;
    }
    // The app starts again: what the trade store held in memory is gone,
    // the home keeps what it keeps; a new page.
    void restart() {
        TradeDataBase::sharedInstance().restartForTesting();
        orders->removeFromSuperview();
        orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(orders);
    }
    static std::string markFile(const std::string& session) {
        TradeDataBase::sharedInstance().setErString(session, {});
        return TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
    }
};

} // namespace

// The question names the earlier order as the customer entered it, when it
// went, what became of it, and where the page's menu shows it; "取消" sends
// nothing and asks again next time, "再次提交" sends it and ends the mark of
// that order alone (another unknown order still asks), and the counter's
// answer keeps it ended.
TEST_F(TradeResubmitTest, ASubmitWhoseOutcomeIsUnknownAsksBeforeTheSameOrderGoesAgain) {
    ASSERT_TRUE(orders->order("600100"));
    net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    ASSERT_EQ(modals.count(), 1u);
    EXPECT_EQ(modals.last()->message(), std::string(ZELErrorTextConnectionLost) + " [4]");
    modals.press(0);
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order"));
    lose("002111");

    foundation::RunLoop::main().advance(65); // the question names when it went
    for (const char* answer : {"取消", "再次提交"}) {
        SCOPED_TRACE(answer);
        modals.clear();
        EXPECT_TRUE(orders->order("600100"));
        EXPECT_EQ(net.count("Order"), 2u);
        EXPECT_EQ(modals.question(), tradetest::unknown("网络连接中断") +
                                         "操作类别:买入委托\n证券代码:600100\n买入数量:100\n"
                                         "提交时间:14:30:00" +
                                         tradetest::resubmitClosing("委托查询"));
        ASSERT_TRUE(modals.press(answer));
    }
    EXPECT_EQ(net.count("Order"), 3u);
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order")) << "its own mark, until its answer is told";
    ASSERT_TRUE(net.reply("Order", {}));
    EXPECT_FALSE(orders->requests().isOutcomeUnknown("Order"));
    modals.clear();
    ASSERT_TRUE(orders->order("600100")); // known again: goes at once
    EXPECT_EQ(net.count("Order"), 4u);
    EXPECT_EQ(modals.count(), 0u);

    // A time-out (never written) never asks.
    net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout});
    modals.closeAll();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 5u);
    EXPECT_TRUE(modals.question().empty());
    ASSERT_TRUE(net.reply("Order", {}));
    modals.closeAll();
    EXPECT_TRUE(asks("002111")) << "the other order's question stays";
}

// The mark belongs to the order: another stock goes at once and leaves it in
// place; the same stock asks from whichever page, whatever its quantity, and
// the question names the earlier order as it was entered.
TEST_F(TradeResubmitTest, AnotherOrderOfTheFunctionGoesAtOnceAndLeavesTheMark) {
    ASSERT_TRUE(orders->order("002111"));
    net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_EQ(modals.count(), 0u);
    ASSERT_TRUE(net.reply("Order", {}));
    ASSERT_TRUE(orders->order("002111", "200"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_TRUE(modals.question().find("\n买入数量:100\n") != std::string::npos) << modals.question();
    ASSERT_TRUE(modals.press("取消"));

    orders->removeFromSuperview();
    orders.reset();
    auto again = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(again);
    modals.clear();
    ASSERT_TRUE(again->order("002111"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_TRUE(modals.question().starts_with(
        "上一笔提交的结果未知（网络连接中断）：\n操作类别:买入委托\n证券代码:002111\n"))
        << modals.question();
    ASSERT_TRUE(modals.press("取消"));
}

// The marks stay with the account over a logout and a new login in the same
// run, until their trading day ends; another account never sees them, and
// a session that names no account keeps them only until its logout.
TEST_F(TradeResubmitTest, TheMarksStayWithTheAccountUntilTheTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    logIn(zhang);
    lose();
    logIn(
        "fundid=10018888&orgid=0001&logintype=0&trdpwd=654321&netaddr=mdn:b"); // a new password, a new device
    EXPECT_TRUE(asks()) << "the same account after a logout";
    logIn(li);
    EXPECT_FALSE(asks()) << "another account";
    logIn(zhang.substr(0, zhang.find("&logintype")) + "&logintype=1&trdpwd=111111"); // its credit login
    EXPECT_FALSE(asks()) << "another login type of the customer";
    logIn(zhang);
    EXPECT_TRUE(asks());
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    EXPECT_FALSE(asks()) << "the next trading day";

    logIn("trdpwd=1&netaddr=mdn:a"); // names no account
    lose();
    EXPECT_TRUE(asks());
    logIn("trdpwd=1&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "kept only until its logout";
}

// The marks outlive a restart: kept in the home, sealed, holding the order as
// it was entered and no password, read at the account's next login, and
// forgotten with their trading day (the file goes with the last of them).
TEST_F(TradeResubmitTest, TheMarksOutliveARestartUntilTheirTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=715533&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    logIn(zhang);
    lose();
    const auto sealed = foundation::readFile(path);
    ASSERT_TRUE(sealed);
    const std::string onDisk(sealed->begin(), sealed->end());
    for (const char* hidden : {"600100", "10018888", "715533"})
        EXPECT_EQ(onDisk.find(hidden), std::string::npos) << hidden;
    const auto plain = ZELDecryptLocalData(*sealed);
    ASSERT_TRUE(plain);
    const auto list = foundation::propertyListFromBytes(*plain);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["outcomes"].at(0)["what"].stringValue(),
              "操作类别:买入委托\n证券代码:600100\n买入数量:100");
    const std::string opened = list->description();
    for (const char* never : {"715533", "trdpwd", "pwd"})
        EXPECT_EQ(opened.find(never), std::string::npos) << never;

    restart();
    logIn(zhang);
    EXPECT_TRUE(asks());
    EXPECT_TRUE(modals.shown().front().message().find("\n提交时间:14:30:00\n") != std::string::npos)
        << modals.shown().front().message();
    EXPECT_FALSE(asks("002111"));
    restart();
    logIn("fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "another account";

    restart();
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    logIn(zhang);
    EXPECT_FALSE(std::filesystem::exists(path)) << "forgotten as the login read it";
    EXPECT_FALSE(asks());
}

// A marks file that does not open (damaged) counts as none and the next mark
// replaces it; one that is there but cannot be read stops no login and is
// never written over while it cannot be read: no submit goes meanwhile, since
// its mark cannot be kept, and the customer is told why. Once the file can
// be read again its marks count, at the next login or the next submit.
TEST_F(TradeResubmitTest, AMarksFileThatCannotBeReadIsNeverWrittenOverAndNoSubmitGoesMeanwhile) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(path, foundation::Bytes(40, 0x5a)));
    restart();
    logIn(zhang);
    EXPECT_FALSE(asks());
    lose();
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks()) << "the damaged file was replaced";

    restart();
    const auto before = foundation::readFile(path);
    const std::size_t sent = net.count("Order");
    {
        testsupport::UnopenableFile unopenable(path);
        if (!unopenable.holds()) GTEST_SKIP() << "the file opens whatever its mode";
        logIn(zhang);
        for (const char* code : {"600100", "002111"}) {
            SCOPED_TRACE(code);
            modals.clear();
            EXPECT_FALSE(orders->order(code)) << "its mark cannot be kept";
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::notSentUnkept("没有读写权限"));
            modals.closeAll();
        }
        EXPECT_EQ(net.count("Order"), sent);
    }
    EXPECT_EQ(foundation::readFile(path), before) << "left as it was";
    EXPECT_TRUE(asks()) << "read as the order was looked up";
    EXPECT_FALSE(asks("002111")) << "a later try goes";
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks()) << "read at the next login";
}

// A submit held for the question is remembered by when it went, not when it
// was tapped: held at 23:59:20 GMT+8 and sent again at 00:00:20, its second
// loss belongs to the new day, and the next submit still asks.
TEST_F(TradeResubmitTest, AHeldSubmitIsRememberedByWhenItWent) {
    foundation::WallClock::useRunLoop(kInSession + 34140); // 23:59:00
    lose();
    foundation::RunLoop::main().advance(20);
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    ASSERT_FALSE(modals.question().empty());
    foundation::RunLoop::main().advance(60); // the customer answers at 00:00:20
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(net.count("Order"), 2u);
    net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown});
    modals.closeAll();
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 2u) << "a third goes only when the customer says so";
    EXPECT_TRUE(modals.question().find("\n提交时间:00:00:20\n") != std::string::npos) << modals.question();
    ASSERT_TRUE(modals.press("取消"));
}

// A submit is marked before it goes, and the mark ends only once its outcome
// has been told. Its page going (replaced by another) withdraws nothing: the
// answer, or the failure, comes and is told over whatever is on show, and
// until then the same order from another page asks first.
TEST_F(TradeResubmitTest, ASubmitWhosePageGoesIsToldAndMarkedUntilThen) {
    struct Case {
        const char* name;
        std::function<void()> outcome;
        const char* told;
        bool marked; // after it was told
    };
    const Case cases[] = {
        {"an answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "委托已提交,委托序号为1001", false},
        {"an answer that does not say",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); }, "委托结果未知",
         true},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); }, "资金不足", false},
        {"no reply", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown})); },
         ZELErrorTextNoReply, true},
        {"never written", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout})); },
         ZELErrorTextTimeout, false},
    };
    // The mark is in the account's file as the network takes the request:
    // a process that dies as it is written leaves it.
    const std::string file = TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
    std::size_t markedOnDisk = 0;
    net.onTake = [&](const std::string&) {
        markedOnDisk = TradeUnknownOutcomes(TradeDataBase::sharedInstance().outcomeAccount(), file).size();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        modals.clear();
        markedOnDisk = 0;
        const std::size_t sent = net.count("Order");
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"), nullptr));
        EXPECT_EQ(markedOnDisk, 1u) << "marked before it went";
        // Another page takes its place.
        orders->removeFromSuperview();
        orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(orders);
        EXPECT_TRUE(net.isPending("Order")) << "not withdrawn";
        // The same order from the other page asks first.
        modals.clear();
        ASSERT_TRUE(orders->order("600100"));
        EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("尚未收到答复"))) << modals.question();
        ASSERT_TRUE(modals.press("取消"));
        modals.clear();
        c.outcome();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_NE(modals.last()->message().find(c.told), std::string::npos) << modals.last()->message();
        EXPECT_EQ(net.count("Order"), sent + 1);
        EXPECT_EQ(!TradeDataBase::sharedInstance().unknownOutcomes().empty(), c.marked);
        modals.closeAll();
        EXPECT_EQ(asks(), c.marked);
    }
}

// A late outcome belongs to the account that sent the submit: whatever comes
// after another account has logged in (its page gone or still there) is
// told in words that name the sender's account, and filed under it, never
// under the one now logged in: the sender's question, once it logs in
// again, says what happened, and an answer ends its mark, so that its next
// order goes at once.
TEST_F(TradeResubmitTest, ALateOutcomeBelongsToTheAccountThatSentItsSubmit) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    struct Case {
        const char* name;
        bool pageGoes;
        std::function<void()> outcome;
        std::string told;  // over Li's screen
        std::string asked; // Zhang's question afterwards ("": his order goes at once)
    };
    const Case cases[] = {
        {"no reply", false,
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
         },
         std::string("账户10018888：") + ZELErrorTextNoReply + " [4]",
         tradetest::unknown("15秒内未收到应答")},
        {"an answer that does not say, its page gone", true,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); },
         "账户10018888：委托结果未知", tradetest::unknown("应答中没有处理结果")},
        {"a failure status", false,
         [&] {
             ASSERT_TRUE(net.fail("Order", {"后台异常(7)", ZELErrorCodeServer}));
         },
         "账户10018888：后台异常(7) [101]", "上一笔提交已收到答复：后台异常(7)\n"},
        {"an answer, its page gone", true,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "账户10018888：委托已提交,委托序号为1001", ""},
        {"an answer, its page still there", false,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})})); },
         "账户10018888：委托已提交,委托序号为1002", ""},
        {"a refusal", false, [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); },
         "账户10018888：资金不足", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(zhang);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"), nullptr));
        if (c.pageGoes) { // the answer is told over the next
            orders->removeFromSuperview();
            orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
            phone.window->addSubview(orders);
        }
        logIn(li);
        modals.clear();
        c.outcome();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), c.told);
        modals.closeAll();
        EXPECT_FALSE(asks()) << "the account logged in when the outcome came";
        logIn(zhang);
        modals.clear();
        EXPECT_EQ(asks(), !c.asked.empty()) << "the account that sent it";
        if (!c.asked.empty()) {
            EXPECT_TRUE(modals.shown().front().message().starts_with(c.asked))
                << modals.shown().front().message();
        }
    }
}

// An outcome rewords only the question of the account that sent it, also
// about an order named alike (a text without account fields): 张明's late
// answer leaves 李华's question about her own unknown order as it was.
TEST_F(TradeResubmitTest, AnOutcomeRewordsOnlyItsOwnAccountsQuestion) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    auto buy = [&] {
        return orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).pair("stkcode", "600100").pair("qty", "100"), nullptr);
    };
    logIn(li);
    ASSERT_TRUE(buy());
    ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    logIn(zhang);
    ASSERT_TRUE(buy()); // waits for its answer
    logIn(li);
    modals.clear();
    ASSERT_TRUE(buy());
    const std::string asked = modals.question();
    ASSERT_TRUE(asked.starts_with(tradetest::unknown("网络连接中断"))) << asked;
    const auto question = *modals.top();
    ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})}));
    EXPECT_EQ(modals.last()->message(), "账户10018888：委托已提交,委托序号为1001");
    EXPECT_TRUE(question.isShown());
    EXPECT_EQ(question.message(), asked);
    ASSERT_TRUE(question.panel->tapButton(1));
    EXPECT_EQ(net.count("Order"), 2u);
}

// What an answer changes in a session (the new password in the session
// string) changes only the session that sent it, and only while that login
// is on, whether its page is still there or not: a later login keeps its
// own, even the same account's. The answer is told all the same, naming the
// sender's account when another, or none, is logged in.
TEST_F(TradeResubmitTest, AnAnswerChangesOnlyTheSessionThatSentIt) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    struct Case {
        const char* name;
        bool pageGoes;
        std::function<void()> between;
        std::string told;
        bool changed; // the session took the new password
    };
    const Case cases[] = {
        {"the same login, its page gone", true, [] {}, "交易密码修改成功。", true},
        {"the same login, its page still there", false, [] {}, "交易密码修改成功。", true},
        {"after a logout", true, [] { TradeDataBase::sharedInstance().clearDataBase(); },
         "账户10018888：交易密码修改成功。", false},
        {"after another account's login", true, [&] { logIn(li); }, "账户10018888：交易密码修改成功。",
         false},
        {"after another account's login, its page still there", false, [&] { logIn(li); },
         "账户10018888：交易密码修改成功。", false},
        {"after the same account logged in again", true,
         [&] { logIn("fundid=10018888&orgid=0001&logintype=0&trdpwd=654321&netaddr=mdn:b"); },
         "交易密码修改成功。", false},
        // A new password of the same login, or an unlock, is no new login.
        {"after its own login's password changed", false,
         [] { TradeDataBase::sharedInstance().erStringReplaceNewPwd("222222"); }, "交易密码修改成功。", true},
        {"after the lock screen was unlocked", false,
         [&] {
             auto screen = std::make_shared<LockScreenView>();
             screen->view();
             screen->passwordField().setText("111111");
             screen->clickLogin();
             ASSERT_TRUE(net.reply(LockScreenView::kUnlockKey, {tradetest::recordSet({"ER_Int"}, {{"1"}})}));
         },
         "交易密码修改成功。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(zhang);
        modals.clear();
        TradeSubmitNote note{"操作类别:修改交易密码", "", trade::fixedAnswer("交易密码修改成功。")};
        note.apply = [](const ZELTCRS::List&) {
            TradeDataBase::sharedInstance().erStringReplaceNewPwd("abc123");
        };
        OrderPage* sender = orders.get();
        ASSERT_TRUE(orders->requests().submit(
            "Pwd", std::move(note), TradeRequestText().functions(500, 12).session().pair("newpwd", "abc123"),
            [sender](const ZELTCRS::List&) {
                sender->showAlertMsg(TradeAlerts::kTipTitle, "交易密码修改成功。", std::string());
            }));
        if (c.pageGoes) {
            orders->removeFromSuperview();
            orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
            phone.window->addSubview(orders);
        }
        c.between();
        const auto before = TradeDataBase::sharedInstance().erString();
        ASSERT_TRUE(net.reply("Pwd", {tradetest::recordSet({"info"}, {{"ok"}})}));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), c.told);
        modals.closeAll();
        if (c.changed) {
            EXPECT_EQ(TradeDataBase::sharedInstance().erString(),
                      "fundid=10018888&orgid=0001&logintype=0&trdpwd=abc123&netaddr=mdn:a");
        } else {
            EXPECT_EQ(TradeDataBase::sharedInstance().erString(), before);
        }
    }
}

// A question on show about an earlier submit of the order says what became
// of that one as soon as it is known: "再次提交" answers those words. Once the
// earlier one turns out never to have gone, the question goes, with the
// submit it held, and the customer starts anew.
TEST_F(TradeResubmitTest, TheQuestionOnShowSaysWhatBecameOfTheEarlierSubmit) {
    struct Case {
        const char* name;
        std::function<void()> outcome;
        std::string says; // the question's opening now; "": it went
    };
    const Case cases[] = {
        {"the answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "上一笔提交已收到答复：委托已提交,委托序号为1001\n操作类别:买入委托\n"},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); },
         "上一笔提交已收到答复：资金不足\n操作类别:买入委托\n"},
        {"the line lost",
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
         },
         tradetest::unknown("网络连接中断") + "操作类别:买入委托\n"},
        {"never written",
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}));
         },
         ""},
    };
    auto asking = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(asking);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        modals.clear();
        const std::size_t sent = net.count("Order");
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"),
            nullptr));
        ASSERT_TRUE(asking->order("600100"));
        ASSERT_TRUE(modals.question().starts_with(tradetest::unknown("尚未收到答复"))) << modals.question();
        const auto question = *modals.top();
        c.outcome();
        if (c.says.empty()) {
            EXPECT_FALSE(question.isShown());
            EXPECT_FALSE(asking->requests().isHeld("Order"));
            EXPECT_EQ(net.count("Order"), sent + 1);
            modals.closeAll();
            continue;
        }
        EXPECT_TRUE(question.message().starts_with(c.says)) << question.message();
        EXPECT_TRUE(question.message().ends_with(tradetest::resubmitClosing("委托查询")))
            << question.message();
        ASSERT_TRUE(question.panel->tapButton(0)); // 再次提交
        EXPECT_EQ(net.count("Order"), sent + 2);
        ASSERT_TRUE(net.reply("Order", {}));
        modals.closeAll();
    }
    // A question whose page goes (a logout takes the menu) goes with it.
    lose();
    modals.clear();
    ASSERT_TRUE(asking->order("600100"));
    ASSERT_FALSE(modals.question().empty());
    const auto question = *modals.top();
    asking->removeFromSuperview();
    asking.reset();
    EXPECT_FALSE(question.isShown());
}

// Two submits of one page overlap: a buy of 600100 waits for its answer
// while the question about an earlier buy of 002111 holds the page's next
// submit. Whatever becomes of the waiting one acts on it alone: the question
// still speaks of 002111 as it went, "取消" leaves every mark as it was, and
// then each order asks before it goes again exactly when its own outcome is
// unknown.
TEST_F(TradeResubmitTest, OverlappingSubmitsOfAPageEachKeepTheirOwnOutcome) {
    struct Case {
        const char* name;
        std::function<void()> outcome; // of the waiting buy
        std::string says;              // its question afterwards ("": it goes at once)
    };
    const Case cases[] = {
        {"the answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); }, ""},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); }, ""},
        {"a reply without rows", [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); },
         tradetest::unknown("应答中没有处理结果")},
        {"no reply", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown})); },
         tradetest::unknown("15秒内未收到应答")},
        {"the line lost",
         [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown})); },
         tradetest::unknown("网络连接中断")},
    };
    const std::string first = tradetest::unknown("网络连接中断") +
                              "操作类别:买入委托\n证券代码:002111\n买入数量:100\n提交时间:14:30:00" +
                              tradetest::resubmitClosing("委托查询");
    for (const auto& c : cases) {
        for (const char* answer : {"取消", "再次提交"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer);
            foundation::WallClock::useRunLoop(kInSession);
            TradeDataBase::sharedInstance().resetForTesting();
            restart();
            logIn("fundid=1&trdpwd=9");
            net.clear();
            lose("002111");
            foundation::RunLoop::main().advance(5);
            ASSERT_TRUE(orders->orderReading("600100"));
            foundation::RunLoop::main().advance(5);
            modals.clear();
            ASSERT_TRUE(orders->orderReading("002111", "200"));
            ASSERT_EQ(modals.question(), first);
            const auto question = *modals.top();
            c.outcome();
            fprintf(stderr, "DBG %s|%s|%zu\n", c.name, question.message().c_str(), modals.count());
            EXPECT_EQ(question.message(), first) << "the question speaks of its own order";
            const bool again = std::string(answer) == "再次提交";
            ASSERT_TRUE(question.panel->tapButton(again ? 0 : 1));
            modals.closeAll();
            if (again) {
                ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})}));
            }
            modals.closeAll();
            EXPECT_EQ(net.count("Order"), again ? 3u : 2u);

            EXPECT_EQ(asks("600100"), !c.says.empty()) << "the buy that waited";
            if (!c.says.empty()) {
                EXPECT_EQ(modals.shown().front().message(),
                          c.says + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:05" +
                              tradetest::resubmitClosing("委托查询"));
            }
            EXPECT_EQ(asks("002111"), !again) << "the buy the question was about";
            if (!again) {
                EXPECT_EQ(modals.shown().front().message(), first);
            }
        }
    }
}

// The question speaks of the submit whose outcome it asks about: a reply
// without the order's number that comes while the question is up rewords it
// with that submit's own figures and time, never those of the submit the
// question holds, and so it reads after a restart.
TEST_F(TradeResubmitTest, TheQuestionKeepsTheFiguresOfTheSubmitItAsksAbout) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    logIn(zhang);
    ASSERT_TRUE(orders->orderReading("002111", "100"));
    foundation::RunLoop::main().advance(5);
    modals.clear();
    ASSERT_TRUE(orders->orderReading("002111", "200"));
    const std::string order = "操作类别:买入委托\n证券代码:002111\n买入数量:100\n提交时间:14:30:00" +
                              tradetest::resubmitClosing("委托查询");
    ASSERT_EQ(modals.question(), tradetest::unknown("尚未收到答复") + order);
    const auto question = *modals.top();
    ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})}));
    EXPECT_EQ(question.message(), tradetest::unknown("应答中没有处理结果") + order);
    ASSERT_TRUE(question.panel->tapButton(1)); // 取消
    modals.closeAll();

    restart();
    logIn(zhang);
    EXPECT_TRUE(asks("002111"));
    EXPECT_EQ(modals.shown().front().message(), tradetest::unknown("应答中没有处理结果") + order);
    EXPECT_EQ(net.count("Order"), 1u);
}

// The mark stands for the submits of the order that went. Copies sent again
// ("再次提交") that never leave the queue (the kit's time-out) drop out of it:
// the order's mark becomes what its other submits are by then, the earlier
// one's outcome as it was or as its answer told it meanwhile, never what
// stood when a copy was taken.
TEST_F(TradeResubmitTest, ACopyThatNeverLeftGivesTheOrderBackToTheSubmitsThatWent) {
    const ZELError timedOut{ZELErrorTextTimeout, ZELErrorCodeTimeout};
    auto sendAgain = [&] {
        modals.clear();
        ASSERT_TRUE(orders->order("600100"));
        ASSERT_TRUE(modals.press("再次提交"));
        foundation::RunLoop::main().advance(5);
    };
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::string says; // the question at the end ("": the order goes at once)
    };
    const Case cases[] = {
        {"two copies after a lost line, both unsent",
         [&] {
             lose();
             foundation::RunLoop::main().advance(5);
             sendAgain();
             sendAgain();
             ASSERT_TRUE(net.fail("Order", timedOut, tradetest::FakeTradeNetwork::Pick::Oldest));
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         tradetest::unknown("网络连接中断") + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
        {"a copy unsent behind an answer to the earlier one",
         [&] {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain();
             ASSERT_TRUE(net.reply("Order", {}, tradetest::FakeTradeNetwork::Pick::Oldest));
             modals.closeAll();
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         ""},
        {"a copy unsent while the earlier one still waits",
         [&] {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain();
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         tradetest::unknown("尚未收到答复") + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::WallClock::useRunLoop(kInSession);
        TradeDataBase::sharedInstance().resetForTesting();
        restart();
        logIn("fundid=1&trdpwd=9");
        net.clear();
        c.steps();
        modals.closeAll();
        EXPECT_EQ(asks(), !c.says.empty());
        if (!c.says.empty()) {
            EXPECT_TRUE(modals.shown().front().message().starts_with(c.says))
                << modals.shown().front().message();
        }
        while (net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}))
            modals.closeAll();
    }
}

// A submit that no connection takes does not go: the page says so, and its
// mark ends. Sent again after a question about an earlier one, that earlier
// order's question is back, as it was.
TEST_F(TradeResubmitTest, ASubmitNoConnectionTakesIsToldItWasNotSent) {
    net.setConnected(false);
    EXPECT_FALSE(orders->order("600100"));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::kNotSentNoConnection);
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().empty());
    modals.closeAll();

    net.setConnected(true);
    lose();
    net.setConnected(false);
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::kNotSentNoConnection);
    modals.closeAll();
    net.setConnected(true);
    EXPECT_TRUE(asks());
    EXPECT_TRUE(modals.shown().front().message().starts_with(tradetest::unknown("网络连接中断")))
        << modals.shown().front().message();
    EXPECT_EQ(net.count("Order"), 1u);
}

// A submit is never given up as a read: still waiting long after the answer
// wait, it says nothing, its button stays off and its outcome stays owed,
// until the network tells what became of it.
TEST_F(TradeResubmitTest, ASubmitWaitsForTheNetworksOwnVerdict) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    orders->addSubview(button);
    ASSERT_TRUE(orders->sendSubmitWithButton(*button, "Order", {"操作类别:买入委托", "委托查询"},
                                             TradeRequestText().functions(500, 6).pair("stkcode", "600100"),
                                             nullptr));
    foundation::RunLoop::main().advance(3 * ZELManager::kGiveUpSeconds);
    EXPECT_EQ(modals.count(), 0u) << modals.last()->message();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(net.isPending("Order"));
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order"));
    ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_TRUE(modals.last()->message().starts_with(ZELErrorTextNoReply)) << modals.last()->message();
    EXPECT_TRUE(button->isEnabled());
}

// A read never asks, whatever its tries: only a page's submit marks an order.
TEST_F(TradeResubmitTest, AOneTryReadNeverArmsTheQuestion) {
    auto read = [&] {
        return orders->requests().send("TradeReqRule", TradeNetwork::kOneTry,
                                       TradeRequestText().functions(100, 97).session().pair("market", "0"),
                                       nullptr);
    };
    ASSERT_TRUE(read());
    net.fail("TradeReqRule", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    ASSERT_TRUE(read());
    net.fail("TradeReqRule", {"后台异常(7)", 101});
    modals.clear();
    ASSERT_TRUE(read());
    EXPECT_EQ(net.count("TradeReqRule"), 3u);
    EXPECT_EQ(modals.count(), 0u);
    EXPECT_FALSE(orders->requests().isOutcomeUnknown("TradeReqRule"));
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().empty());
}

// The question tells what became of the earlier order: each failure as it
// was, or the server's answer (the counter may still hold the order); and it
// names the page's own entry where the order shows.
TEST_F(TradeResubmitTest, TheQuestionTellsWhatHappenedAndWhereToCheck) {
    const std::pair<ZELError, const char*> cases[] = {
        {{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（网络连接中断）：\n"},
        {{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}, "上一笔提交的结果未知（15秒内未收到应答）：\n"},
        {{ZELErrorTextUnreadableReply, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（应答无法读取）：\n"},
        {{ZELErrorTextSessionExpiredAgain, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（会话再次超时）：\n"},
        {{"委托失败：该证券今日停牌", ZELErrorCodeServer},
         "上一笔提交已收到答复：委托失败：该证券今日停牌\n"},
        {{"后台异常(7)", ZELErrorCodeServer}, "上一笔提交已收到答复：后台异常(7)\n"},
    };
    for (const auto& [failure, said] : cases) {
        SCOPED_TRACE(failure.message);
        for (const char* checkIn : {"银证转账查询", ""}) {
            ASSERT_TRUE(orders->order("600100", "100", checkIn));
            net.fail("Order", failure);
            modals.closeAll();
            modals.clear();
            ASSERT_TRUE(orders->order("600100", "100", checkIn));
            const std::string asked = modals.question();
            EXPECT_TRUE(asked.starts_with(std::string(said) + "操作类别:买入委托\n")) << asked;
            EXPECT_TRUE(asked.ends_with(tradetest::resubmitClosing(checkIn))) << asked;
            ASSERT_TRUE(modals.press("再次提交"));
            ASSERT_TRUE(net.reply("Order", {}));
            modals.closeAll();
        }
    }
}

// A reply the page cannot read as the counter's answer marks the order as a
// lost line does; the page's own button, off while its submit is under way,
// comes back when the held submit is dropped.
TEST_F(TradeRequesterTest, AnUnreadableReplyArmsTheQuestionAndADroppedSubmitGivesTheButtonBack) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    page->addSubview(button);
    auto sign = [&] {
        return page->sendSubmitWithButton(
            *button, "Sign", {"操作类别:签署电子签名约定书", "电子签名约定书查询"},
            TradeRequestText().functions(500, 217), [&](const ZELTCRS::List& sets) {
                if (sets.empty()) page->showOutcomeUnknown("Sign", "结果未知");
            });
    };
    ASSERT_TRUE(sign());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(sign()) << "a second tap while the first is under way sends nothing";
    ASSERT_TRUE(net.reply("Sign", {}));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), "结果未知");
    EXPECT_TRUE(page->requests().isOutcomeUnknown("Sign"));
    EXPECT_TRUE(button->isEnabled());
    modals.press(0);

    modals.clear();
    ASSERT_TRUE(sign());
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_TRUE(modals.last()->message().starts_with(
        "上一笔提交的结果未知（应答中没有处理结果）：\n操作类别:签署电子签名约定书\n"))
        << modals.last()->message();
    EXPECT_FALSE(button->isEnabled()) << "off while the question is open";
    ASSERT_TRUE(modals.press("取消"));
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(sign());
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(net.count("Sign"), 2u);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(net.reply("Sign", {tradetest::recordSet({"sno"}, {{"8"}})}));
    EXPECT_FALSE(button->isEnabled()) << "taken: one tap, one submit";
    EXPECT_FALSE(page->requests().isOutcomeUnknown("Sign"));

    // A refusal or a failure gives it back.
    for (bool refused : {true, false}) {
        button->setEnabled(true);
        ASSERT_TRUE(sign());
        if (refused)
            net.replyError("Sign", "系统繁忙");
        else
            net.fail("Sign", {"后台异常(7)", 101});
        EXPECT_TRUE(button->isEnabled()) << refused;
    }
}

// A page that opens a second question drops the submit the first one held:
// the first question goes with it, its button comes back, and only the
// second question's answer sends anything, and only its own submit.
TEST_F(TradeRequesterTest, ASecondQuestionDropsTheSubmitTheFirstHeld) {
    auto signButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto payButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    page->addSubview(signButton);
    page->addSubview(payButton);
    auto submit = [&](ui::Button& button, const std::string& key, int sfunc) {
        return page->sendSubmitWithButton(button, key, {"操作类别:" + key, ""},
                                          TradeRequestText().functions(500, sfunc), nullptr);
    };
    const std::tuple<ui::Button*, std::string, int> submits[] = {{signButton.get(), "Sign", 217},
                                                                 {payButton.get(), "Pay", 218}};
    for (const auto& [button, key, sfunc] : submits) {
        ASSERT_TRUE(submit(*button, key, sfunc));
        net.fail(key, {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
        modals.closeAll();
        EXPECT_TRUE(button->isEnabled());
    }
    modals.clear();
    ASSERT_TRUE(submit(*signButton, "Sign", 217));
    ASSERT_TRUE(modals.question().find("操作类别:Sign") != std::string::npos) << modals.question();
    const auto first = modals.shown().back();
    EXPECT_FALSE(signButton->isEnabled());

    ASSERT_TRUE(submit(*payButton, "Pay", 218));
    EXPECT_TRUE(modals.question().find("操作类别:Pay") != std::string::npos) << modals.question();
    EXPECT_TRUE(signButton->isEnabled()) << "the first submit was dropped";
    EXPECT_FALSE(payButton->isEnabled());
    EXPECT_FALSE(page->requests().isHeld("Sign"));
    EXPECT_FALSE(first.isShown()) << "the first question went with its submit";
    first.panel->tapButton(0); // nothing to answer: holds nothing
    EXPECT_EQ(net.count("Sign") + net.count("Pay"), 2u);

    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(net.count("Sign"), 1u);
    EXPECT_EQ(net.count("Pay"), 2u);
}

TEST_F(TradeRequesterTest, SetZeroDecidesLetsAnErrorFurtherOnThrough) {
    struct Case {
        bool setZeroDecides;
        bool errorFirst;
        bool delivered;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setZeroDecides) + std::to_string(c.errorFirst));
        int replies = 0;
        std::vector<std::string> failures;
        TradeRequester::Options options;
        options.setZeroDecides = c.setZeroDecides;
        options.onFailure = [&](const std::string& message) { failures.push_back(message); };
        page->requests().send("K", TradeNetwork::kQueryTries, TradeRequestText().functions(500, 1),
                              [&](const ZELTCRS::List&) { ++replies; }, options);
        auto info = tradetest::recordSet({"info"}, {{"说明"}});
        auto error = tradetest::errorSet("无此数据");
        ASSERT_TRUE(net.reply("K", c.errorFirst ? ZELTCRS::List{error, info} : ZELTCRS::List{info, error}));
        EXPECT_EQ(replies, c.delivered ? 1 : 0);
        EXPECT_EQ(failures, c.delivered ? std::vector<std::string>{} : std::vector<std::string>{"无此数据"});
    }
}

TEST_F(TradeRequesterTest, ThePageGoingDropsItsRequests) {
    page->query("000001");
    ASSERT_EQ(net.pendingCount(), 1u);
    page->removeFromSuperview();
    page.reset();
    EXPECT_EQ(net.pendingCount(), 0u);
    EXPECT_FALSE(net.reply("TradeReqStkInfo", {}));
}

// The network starts a request again when it resends it (a retry after a new
// session): the host hears one start and one stop, so the shared waiting
// indicator is not left counting a request that is long over.
TEST(TradeRequesterHostTest, ARetriedRequestStartsAndStopsOnce) {
    struct Host : TradeRequestHost {
        int started = 0, stopped = 0;
        void tradeRequestStarted(const std::string&) override { ++started; }
        void tradeRequestStopped(const std::string&) override { ++stopped; }
    } host;
    TradeRequester requester(host);
    requester.starNetworkActivityIndicatorForIndentifier("A");
    requester.starNetworkActivityIndicatorForIndentifier("A");
    requester.starNetworkActivityIndicatorForIndentifier("B");
    requester.stopNetworkActivityIndicatorForIndentifier("A");
    requester.stopNetworkActivityIndicatorForIndentifier("A");
    EXPECT_EQ(host.started, 2);
    EXPECT_EQ(host.stopped, 1);
    requester.stopNetworkActivityIndicatorForIndentifier("B");
    requester.starNetworkActivityIndicatorForIndentifier("A");
    EXPECT_EQ(host.started, 3) << "a new request of the same key starts again";
    EXPECT_EQ(host.stopped, 2);
}
