#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeUnknownOutcomes.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Button.h"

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

TEST(TradeUnknownOutcomesTest, AFunctionIsNamedByItsPairsWhereverTheyStand) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100", "500/6"},
        {"tc_mfuncno=500&tc_sfuncno=111&qty=20", "500/111"},
        {"fundid=1&trdpwd=9&Tc_MfuncNo=500&TC_SFUNCNO=220", "500/220"}, // the session first
        {"TC_MFUNCNO=500&TC_SFUNCNO=6&TC_SFUNCNO=7", "500/6"},          // the first of a name
        {"TC_MFUNCNO=500&stkcode=1", std::nullopt},
        {"TC_MFUNCNO=500&TC_SFUNCNO=", std::nullopt},
        {"xtc_mfuncno=500&tc_sfuncno=6", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, function] : cases)
        EXPECT_EQ(TradeUnknownOutcomes::functionOf(text), function) << text;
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

    // A time-out (never written), and queries, never ask.
    net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout});
    page->query("000001");
    net.fail("TradeReqStkInfo", {ZELErrorTextOutcomeUnknown, ZELErrorCodeOutcomeUnknown});
    modals.clear();
    ASSERT_TRUE(submit());
    page->query("000001");
    EXPECT_EQ(net.count("Order"), 4u);
    EXPECT_EQ(net.count("TradeReqStkInfo"), 2u);
    EXPECT_EQ(modals.count(), 0u);
}

// The menu builds a page anew on every switch: the unknown outcome stays
// with the session and its function, so another page (or a new one of the
// same kind) that submits the function asks; another function does not. It
// ends with the session.
TEST_F(TradeRequesterTest, AnUnknownOutcomeIsKeptByFunctionForTheWholeSession) {
    auto submitOn = [](QuotePage& on, const char* key, int sfunc) {
        return on.requests().send(key, TradeNetwork::kSubmitTries,
                                  TradeRequestText().session().functions(500, sfunc).pair("qty", "100"),
                                  nullptr);
    };
    ASSERT_TRUE(submitOn(*page, "Buy", 6));
    net.fail("Buy", {ZELErrorTextOutcomeUnknown, ZELErrorCodeOutcomeUnknown});
    page->removeFromSuperview();
    page.reset();
    modals.clear();

    auto sell = std::make_shared<QuotePage>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(sell);
    ASSERT_TRUE(submitOn(*sell, "Transfer", 21)); // another function: at once
    EXPECT_EQ(net.count("Transfer"), 1u);
    EXPECT_EQ(modals.count(), 0u);
    ASSERT_TRUE(submitOn(*sell, "Sell", 6));
    EXPECT_EQ(net.count("Sell"), 0u);
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), SMTradeBaseView::kAskResubmitMessage);
    ASSERT_TRUE(modals.press("取消"));
    EXPECT_TRUE(sell->requests().isOutcomeUnknown("Sell"));

    // Logout ends it: the next session's submit goes at once.
    TradeDataBase::sharedInstance().clearDataBase();
    TradeDataBase::sharedInstance().setErString("fundid=2&trdpwd=8", {});
    modals.clear();
    ASSERT_TRUE(submitOn(*sell, "Sell", 6));
    EXPECT_EQ(net.count("Sell"), 1u);
    EXPECT_EQ(modals.count(), 0u);
}

// A failure status is the server's answer: the customer reads its text as
// the page writes failures. The counter behind it may still hold the submit,
// so the next submit of the function asks first. A query keeps the text too.
TEST_F(TradeRequesterTest, AFailureStatusShowsTheServersTextAndArmsTheQuestion) {
    for (const ZELError& failure :
         {ZELError{"后台异常(7)", 101}, ZELError{"委托失败：该证券今日停牌", 101}}) {
        SCOPED_TRACE(failure.message);
        modals.clear();
        ASSERT_TRUE(page->requests().send("Order", TradeNetwork::kSubmitTries, TradeRequestText().functions(500, 6),
                                          nullptr));
        net.fail("Order", failure);
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->title(), "错误提示");
        EXPECT_EQ(modals.last()->message(), failure.message + " [101]");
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

// A reply the page cannot read as the counter's answer arms the question as
// a lost line does; the page's own button, off while its submit is under
// way, comes back when the held submit is dropped.
TEST_F(TradeRequesterTest, AnUnreadableReplyArmsTheQuestionAndADroppedSubmitGivesTheButtonBack) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    page->addSubview(button);
    auto sign = [&] {
        return page->sendSubmitWithButton(*button, "Sign", TradeRequestText().functions(500, 217),
                                          [&](const ZELTCRS::List& sets) {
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
