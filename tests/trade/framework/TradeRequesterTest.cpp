#include "trade/framework/TradeRequesterFixture.h"

#include <utility>

using tradetest::TradeRequesterTest;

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

// A reply whose sets came cut short (the body ended inside one of their
// areas) cannot tell what the counter did: a refusal loses the word that
// makes it one, an answer its number. The submit's outcome is unknown, as
// for a reply that could not be read, on its page and with its page gone,
// and the next submit of the order asks first.
TEST_F(TradeRequesterTest, AReplyWhoseSetCameCutLeavesTheOutcomeUnknown) {
    using B = RecordSetBuilder;
    const auto refusal = B("error").column("msg", B::Text).row({std::string("资金不足")}).bytes();
    const auto booked = B().column("sno", B::Text).row({std::string("8")}).bytes();
    const struct {
        const char* name;
        B::Bytes body;
    } cuts[] = {
        {"a refusal cut in its names",
         B::Bytes(refusal.begin(), refusal.begin() + long(B::areasOf(refusal, 0).extWord - 2))},
        {"an answer cut in its texts", B::Bytes(booked.begin(), booked.end() - 1)},
    };
    for (const bool pageGone : {false, true}) {
        for (const auto& c : cuts) {
            SCOPED_TRACE(std::string(c.name) + (pageGone ? ", its page gone" : ""));
            TradeDataBase::sharedInstance().resetForTesting();
            TradeDataBase::sharedInstance().setErString("fundid=1&trdpwd=9", {});
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            page->addSubview(button);
            bool read = false;
            auto sign = [&] {
                return page->sendSubmitWithButton(
                    *button, "Sign", {"操作类别:签署电子签名约定书", "电子签名约定书查询"},
                    TradeRequestText().functions(500, 217), [&](const ZELTCRS::List&) { read = true; });
            };
            modals.clear();
            ASSERT_TRUE(sign());
            if (pageGone) page->requests().cancelAll();
            const auto sets = ZELTCRS::buildMuTableTCRSWithData(c.body);
            ASSERT_TRUE(sets);
            ASSERT_TRUE(net.reply("Sign", *sets));
            EXPECT_FALSE(read) << "never read as the counter's answer";
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_NE(modals.last()->message().find("应答无法读取，请求结果未知，请查询后确认"),
                      std::string::npos)
                << modals.last()->message();
            modals.closeAll();
            modals.clear();
            button->setEnabled(true);
            ASSERT_TRUE(sign());
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_TRUE(modals.last()->message().starts_with("上一笔提交的结果未知（应答无法读取）：\n"))
                << modals.last()->message();
            ASSERT_TRUE(modals.press("取消"));
            EXPECT_EQ(net.count("Sign"), 1u) << "sent once";
            net.clear();
        }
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

// A read whose answer wait runs out while its answer lies unread on the
// line: what the line holds is read first, and the page shows the answer,
// not "请求超时". Control: with nothing on the line, the read is given up.
TEST_F(TradeRequesterTest, AReadWhoseAnswerTheLineHoldsWhenItsWaitEndsIsAnswered) {
    auto& loop = foundation::RunLoop::main();
    bool onTheLine = true;
    net.onReadReceived = [&] {
        if (onTheLine) net.reply("TradeReqStkInfo", {tradetest::recordSet({"stkname"}, {{"平安银行"}})});
    };
    page->query("000001");
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    EXPECT_EQ(page->names, std::vector<std::string>{"平安银行"});
    EXPECT_EQ(modals.count(), 0u);

    // The answer on the line leads the page to ask again under the same
    // key: the new read has its own wait and its own answer.
    bool askAgain = true;
    net.onReadReceived = [&] {
        if (!std::exchange(askAgain, false)) return;
        net.reply("TradeReqStkInfo", {tradetest::recordSet({"stkname"}, {{"万科A"}})});
        page->query("000002");
    };
    page->query("000002");
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    EXPECT_EQ(modals.count(), 0u);
    ASSERT_TRUE(page->requests().isPending("TradeReqStkInfo"));
    ASSERT_TRUE(net.reply("TradeReqStkInfo", {tradetest::recordSet({"stkname"}, {{"万科A"}})}));
    EXPECT_EQ(page->names, (std::vector<std::string>{"平安银行", "万科A", "万科A"}));

    onTheLine = false;
    net.onReadReceived = [&] {
        if (onTheLine) net.reply("TradeReqStkInfo", {});
    };
    page->query("000002");
    loop.advance(ZELManager::kGiveUpSeconds + 0.1);
    ASSERT_EQ(modals.count(), 1u);
    EXPECT_EQ(modals.shown()[0].message(), "请求超时 [3]");
    EXPECT_FALSE(page->requests().isPending("TradeReqStkInfo"));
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
