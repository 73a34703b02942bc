/*
 * Drives the disclaimer screen from both sides: answers, errors and a network notification are
 * handed to it directly, and its buttons are tapped through the driver. The fixture shows the
 * screen in the test window with a delegate that counts accepting and declining. A text brings up
 * the accept button, while a failure brings up one alert offering to quit or retry. The tests
 * check what each choice changes, including whether the disclaimer still has to be shown.
 */
#include "StartupTestSupport.h"

#include "../quote/RecordSetBuilder.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELTCRS.h"
#include "shell/DisclaimerViewController.h"
#include "ui/Button.h"

namespace {

using B = RecordSetBuilder;
using startuptest::StartupTest;

// Counters rather than flags, so that a choice reported twice fails the checks for 1.
struct RecordingDelegate : DisclaimerDelegate {
    int accepted = 0;
    int exited = 0;
    void acceptDisclaimer() override { ++accepted; }
    void exitDisclaimer() override { ++exited; }
};

class DisclaimerTest : public StartupTest {
protected:
    RecordingDelegate choice;
    std::shared_ptr<DisclaimerViewController> screen;

    void SetUp() override {
        StartupTest::SetUp();
        screen = std::make_shared<DisclaimerViewController>();
        screen->setDelegate(&choice);
        auto view = screen->viewShared();
        view->setFrame({0, 0, 320, 480});
        // The view joins the window between the begin and the end of its appearance, and the
        // layout comes last so that the tests start from a laid-out screen.
        screen->beginAppearanceTransition(true, false);
        window->addSubview(view);
        screen->endAppearanceTransition();
        window->layoutTree();
    }
    void TearDown() override {
        // The screen goes before the base fixture is torn down and while choice, which it was
        // given by pointer, still exists.
        screen.reset();
        StartupTest::TearDown();
    }
    ui::Button* button(const std::string& title) const {
        // The title must match whole; nullptr means there is no such button, which the failure
        // test relies on.
        return driver->find<ui::Button>([&](ui::Button& b) { return b.displayedText() == title; });
    }
    static ZELRequestObserver::RecordSets sets(std::initializer_list<RecordSetBuilder> builders) {
        return ZELTCRS::buildMuTableTCRSWithData(B::body(builders));
    }
};

TEST_F(DisclaimerTest, RequestIsTheClearDisclaimerText) {
    EXPECT_EQ(screen->requestStringForIndentifier("RequestDisclaimer"), "tc_mfuncno=100&tc_sfuncno=99");
    EXPECT_EQ(screen->requestStringForIndentifier("Other"), std::nullopt);
    EXPECT_EQ(screen->requestEcryptForIndentifier("RequestDisclaimer"), false);
}

TEST_F(DisclaimerTest, TextArrivesAndAcceptingIsRemembered) {
    // needShowDisclaimer is static, so acceptance is kept outside this screen; the check after the
    // tap proves something only if it starts out true.
    ASSERT_TRUE(DisclaimerViewController::needShowDisclaimer());
    screen->respondWithRecordSet(sets({B().column("content", B::WText).row({std::string("投资有风险")})}),
                                 "RequestDisclaimer");
    EXPECT_EQ(screen->disclaimerData(), "投资有风险");
    window->layoutTree();
    EXPECT_NE(driver->findByText("免责条款"), nullptr);
    ASSERT_TRUE(driver->tap(button("我接受"))) << driver->dumpTree();
    EXPECT_EQ(choice.accepted, 1);
    EXPECT_FALSE(DisclaimerViewController::needShowDisclaimer());
}

TEST_F(DisclaimerTest, DecliningStoresNothing) {
    screen->respondWithRecordSet(sets({B().column("content", B::WText).row({std::string("条款")})}),
                                 "RequestDisclaimer");
    ASSERT_TRUE(driver->tap(button("退出应用")));
    EXPECT_EQ(choice.exited, 1);
    EXPECT_TRUE(DisclaimerViewController::needShowDisclaimer());
}

TEST_F(DisclaimerTest, EveryFailureOffersExitAndRetry) {
    int reconnects = 0;
    QuorvelServices::shared().reconnectNetwork = [&] {
        ++reconnects;
        return false; // still down: the connected report will ask again
    };
    struct Case {
        std::function<void()> fail;
        std::string message;
    } cases[] = {
        {[&] {
             // A set named error is a refusal: its msg becomes the alert's message unchanged.
             screen->respondWithRecordSet(
                 sets({B("error").column("msg", B::WText).row({std::string("服务暂停")})}),
                 "RequestDisclaimer");
         },
         "服务暂停"},
        {[&] {
             // The error's code follows its text in full-width brackets.
             screen->respondWithError({"解密错误", 5}, "RequestDisclaimer");
         },
         "解密错误［5］"},
        {[&] { foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork); },
         "您的网络不可用，请您检查后重新登录！"},
        // An answer without a text to show (unreadable, without the field,
        // without a row, cut to nothing) is no disclaimer to accept.
        {[&] { screen->respondWithRecordSet(std::nullopt, "RequestDisclaimer"); },
         DisclaimerViewController::kUnreadableText},
        {[&] {
             screen->respondWithRecordSet(sets({B().column("other", B::WText).row({std::string("x")})}),
                                          "RequestDisclaimer");
         },
         DisclaimerViewController::kUnreadableText},
        {[&] { screen->respondWithRecordSet(sets({B().column("content", B::WText)}), "RequestDisclaimer"); },
         DisclaimerViewController::kUnreadableText},
        {[&] {
             screen->respondWithRecordSet(sets({B().column("content", B::WText).row({std::string(" \r\n")})}),
                                          "RequestDisclaimer");
         },
         DisclaimerViewController::kUnreadableText},
    };
    for (auto& c : cases) {
        // All cases run on the same screen, so the records of the last case are cleared here, and
        // each case has to leave no alert behind for the count of 1 below to hold.
        exits.clear();
        reconnects = 0;
        c.fail();
        c.fail(); // a failure that repeats does not stack alerts
        auto modals = driver->modals();
        ASSERT_EQ(modals.size(), 1u) << c.message;
        EXPECT_EQ(modals.back().title, "错误提示");
        EXPECT_EQ(modals.back().message, c.message);
        EXPECT_EQ(modals.back().buttons, (std::vector<std::string>{"退出", "重试"}));
        window->layoutTree();
        EXPECT_EQ(button("我接受"), nullptr) << c.message;
        EXPECT_FALSE(screen->disclaimerData()) << c.message;
        ASSERT_TRUE(driver->tapModalButton("重试"));
        EXPECT_EQ(reconnects, 1) << c.message;
        EXPECT_TRUE(exits.empty());
        EXPECT_TRUE(driver->modals().empty());
        // The retry has closed the alert, so the failure is raised again to try the other button,
        // which must leave a single 0 in exits.
        c.fail();
        ASSERT_TRUE(driver->tapModalButton("退出"));
        EXPECT_EQ(exits, std::vector<int>{0}) << c.message;
    }
}

// The first connection closed at start-up: the network is said to be
// unreachable, the client connects again by itself and the text arrives
// behind the offer, which stayed over 我接受 (its 退出 would quit though the
// server answered). The text takes the offer away.
TEST_F(DisclaimerTest, TheTextArrivingTakesAwayTheOfferOfAFailureThatMendedItself) {
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork);
    ASSERT_EQ(driver->modals().size(), 1u);
    screen->respondWithRecordSet(sets({B().column("content", B::WText).row({std::string("投资有风险")})}),
                                 "RequestDisclaimer");
    // No button was tapped: the text alone closed the alert, and the empty exits below shows that
    // closing it did not run its quit action.
    EXPECT_TRUE(driver->modals().empty());
    window->layoutTree();
    ASSERT_TRUE(driver->tap(button("我接受")));
    EXPECT_EQ(choice.accepted, 1);
    EXPECT_TRUE(exits.empty());
}

} // namespace
