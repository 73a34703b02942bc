#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"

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

TEST_F(TradeRequesterTest, ASubmitWhoseOutcomeIsUnknownAsksBeforeItGoesAgain) {
    auto submit = [&] {
        return page->requests().send("Order", TradeNetwork::kSubmitTries,
                                     TradeRequestText().functions(500, 6), nullptr);
    };
    ASSERT_TRUE(submit());
    net.fail("Order", {ZELErrorTextOutcomeUnknown, ZELErrorCodeOutcomeUnknown});
    ASSERT_EQ(modals.count(), 1u);
    EXPECT_EQ(modals.last()->message(), std::string(ZELErrorTextOutcomeUnknown) + " [4]");
    modals.press(0);
    EXPECT_TRUE(page->requests().isOutcomeUnknown("Order"));

    // The next tap asks first; "取消" sends nothing, and the next asks again.
    for (const char* answer : {"取消", "再次提交"}) {
        SCOPED_TRACE(answer);
        modals.clear();
        EXPECT_TRUE(submit());
        EXPECT_EQ(net.count("Order"), 1u);
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), SMTradeBaseView::kAskResubmitMessage);
        EXPECT_EQ(modals.last()->buttons(), (std::vector<std::string>{"再次提交", "取消"}));
        ASSERT_TRUE(modals.press(answer));
    }
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_FALSE(page->requests().isOutcomeUnknown("Order"));
    ASSERT_TRUE(net.reply("Order", {}));
    modals.clear();
    ASSERT_TRUE(submit()); // known again: goes at once
    EXPECT_EQ(net.count("Order"), 3u);
    EXPECT_EQ(modals.count(), 0u);

    // Other failures, and queries, never ask.
    net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}); // never written
    page->query("000001");
    net.fail("TradeReqStkInfo", {ZELErrorTextOutcomeUnknown, ZELErrorCodeOutcomeUnknown});
    modals.clear();
    ASSERT_TRUE(submit());
    page->query("000001");
    EXPECT_EQ(net.count("Order"), 4u);
    EXPECT_EQ(net.count("TradeReqStkInfo"), 2u);
    EXPECT_EQ(modals.count(), 0u);
}

// A failure status is the server's, not the counter's (whose refusals are
// error sets): after it the counter may hold the submit, so the customer
// hears that the outcome is unknown and the next submit asks first. A query
// keeps the server's text.
TEST_F(TradeRequesterTest, AFailureStatusLeavesASubmitsOutcomeUnknown) {
    for (const ZELError& failure : {ZELError{"后台异常(7)", 101}, ZELError{"账户不存在", 101}}) {
        SCOPED_TRACE(failure.message);
        modals.clear();
        ASSERT_TRUE(page->requests().send("Order", TradeNetwork::kSubmitTries, TradeRequestText().functions(500, 6),
                                          nullptr));
        net.fail("Order", failure);
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), std::string(ZELErrorTextOutcomeUnknown) + " [4]");
        EXPECT_TRUE(page->requests().isOutcomeUnknown("Order"));
        modals.press(0);
        modals.clear();
        ASSERT_TRUE(page->requests().send("Order", TradeNetwork::kSubmitTries, TradeRequestText().functions(500, 6),
                                          nullptr));
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), SMTradeBaseView::kAskResubmitMessage);
        ASSERT_TRUE(modals.press("再次提交"));
        ASSERT_TRUE(net.reply("Order", {}));
    }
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
