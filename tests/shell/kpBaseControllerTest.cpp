#include "StartupTestSupport.h"

#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/TradingSession.h"
#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace {

using startuptest::StartupTest;

class CountingScreen : public kpBaseController {
public:
    int sends = 0;
    int layouts = 0;
    void sendPackage() override { ++sends; }
    void layoutSubviewsForView(DelegatingView&) override { ++layouts; }
};

// Asks the quote service about its stock on each send and keeps what it is
// told.
class AskingScreen : public kpBaseController, public kpShownSubject {
public:
    struct Told {
        std::string key;
        bool failed = false;
        std::string error;
    };
    explicit AskingScreen(std::string code) : code_(std::move(code)) {}
    std::vector<std::string> asked; // the keys, newest last
    std::vector<Told> told;

    void sendPackage() override {
        auto request = ZELRequest_StockCurData::requestWithObserver(this, code_, 1);
        asked.push_back(request->idkey);
        askAboutShown(request);
    }
    std::string shownSubject(const ZELBaseRequest&) const override { return code_; }
    void responds(ZELBaseRequest& request) override {
        const auto& response = request.response;
        told.push_back({request.idkey, !response || !response->bsucess,
                        response && response->error ? *response->error : std::string()});
        kpBaseController::responds(request);
    }
    void layoutSubviewsForView(DelegatingView&) override {}

private:
    std::string code_;
};

class BaseControllerTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Settings().refreshInterval = 5;
        auto& state = ZELLogonState::shared();
        state.refresh = "1";
        state.opentime = "00:00-23:59";
        state.logonTime = "0:0:0";
        state.servtime = "00:00:00";
        foundation::DateComponents c;
        c.year = 2026, c.month = 6, c.day = 15, c.hour = 12;
        foundation::WallClock::setFixed(
            foundation::dateFromComponents(c, foundation::TimeZone::local()).timeIntervalSince1970());
    }
    void show(kpBaseController& screen) {
        auto view = screen.viewShared();
        screen.beginAppearanceTransition(true, false);
        window->addSubview(view);
        screen.endAppearanceTransition();
    }
    void hide(kpBaseController& screen) {
        screen.beginAppearanceTransition(false, false);
        screen.view()->removeFromSuperview();
        screen.endAppearanceTransition();
    }
    static void reply(kpBaseController& screen) {
        auto request = ZELRequest_LogonMenu::requestWithObserver(&screen);
        screen.responds(*request);
    }
};

TEST_F(BaseControllerTest, RootViewHandsLayoutToTheScreenAndAppearingSends) {
    auto screen = std::make_shared<CountingScreen>();
    show(*screen);
    EXPECT_NE(dynamic_cast<DelegatingView*>(screen->view()), nullptr);
    EXPECT_GE(screen->layouts, 1);
    EXPECT_EQ(screen->sends, 1);
    EXPECT_TRUE(screen->bAppear());
    hide(*screen);
    EXPECT_FALSE(screen->bAppear());
}

TEST_F(BaseControllerTest, ReplyInTradingHoursSchedulesTheNextSendAfterTheInterval) {
    auto screen = std::make_shared<CountingScreen>();
    show(*screen);
    reply(*screen);
    EXPECT_TRUE(screen->socketed());
    advance(4.9);
    EXPECT_EQ(screen->sends, 1);
    advance(0.2);
    EXPECT_EQ(screen->sends, 2);
    reply(*screen);
    advance(5.0);
    EXPECT_EQ(screen->sends, 3);
}

TEST_F(BaseControllerTest, LostReplyDoesNotEndTheRefreshCycle) {
    auto screen = std::make_shared<CountingScreen>();
    show(*screen);
    reply(*screen);
    advance(5.0);
    ASSERT_EQ(screen->sends, 2);
    // The reply to the second send never comes: the screen sends again once
    // the interval plus the kit's time-out have passed, not earlier.
    advance(5.0 + kpBaseController::kReplyTimeout - 0.1);
    EXPECT_EQ(screen->sends, 2);
    advance(0.2);
    EXPECT_EQ(screen->sends, 3);
    // The answer puts the ordinary cycle back.
    reply(*screen);
    EXPECT_FALSE(screen->isWatchdogArmed());
    advance(5.0);
    EXPECT_EQ(screen->sends, 4);
}

TEST_F(BaseControllerTest, OutsideTradingHoursItPollsAndResumesWhenTradingOpens) {
    auto screen = std::make_shared<CountingScreen>();
    show(*screen);
    ZELLogonState::shared().refresh = "0";
    reply(*screen);
    EXPECT_TRUE(screen->isPollTimerArmed());
    advance(30);
    EXPECT_EQ(screen->sends, 1);
    ZELLogonState::shared().refresh = "1";
    advance(5.0); // the poll finds trading open and schedules a send
    EXPECT_FALSE(screen->isPollTimerArmed());
    advance(5.0);
    EXPECT_EQ(screen->sends, 2);
}

TEST_F(BaseControllerTest, ReplyAfterThePopOrAfterLeavingSchedulesNothing) {
    auto screen = std::make_shared<CountingScreen>();
    show(*screen);
    screen->setPreReleased(true);
    reply(*screen);
    EXPECT_FALSE(screen->isRefreshScheduled());
    EXPECT_FALSE(screen->socketed());

    auto other = std::make_shared<CountingScreen>();
    show(*other);
    reply(*other);
    EXPECT_TRUE(other->isRefreshScheduled());
    hide(*other);
    EXPECT_FALSE(other->isRefreshScheduled());
    EXPECT_FALSE(other->isWatchdogArmed());
    advance(60);
    EXPECT_EQ(other->sends, 1);
}

TEST_F(BaseControllerTest, BackgroundWithdrawsAndForegroundResendsOnTheVisibleTopScreenOnly) {
    auto lower = std::make_shared<CountingScreen>();
    auto top = std::make_shared<CountingScreen>();
    auto other = std::make_shared<CountingScreen>();
    auto nav = std::make_shared<ui::NavigationController>(lower);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({nav, std::make_shared<ui::NavigationController>(other)});
    QuorvelAppDelegate delegate;
    delegate.setKtWindow(window);
    SetAppDelegate(&delegate);
    QuorvelServices::shared().makeTabBarController = [tabs] { return tabs; };
    delegate.presentTabBarController();
    nav->pushViewController(top, false);
    ASSERT_EQ(top->sends, 1);
    reply(*top);
    ASSERT_TRUE(top->isRefreshScheduled());

    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(QuorvelApplicationDidEnterBackground);
    EXPECT_FALSE(top->isRefreshScheduled());
    const int lowerSends = lower->sends, otherSends = other->sends;
    center.post(QuorvelApplicationWillEnterForeground);
    EXPECT_EQ(top->sends, 2);
    EXPECT_EQ(lower->sends, lowerSends);
    EXPECT_EQ(other->sends, otherSends);
    SetAppDelegate(nullptr);
}

// A server that keeps the line open and never answers: the line was dropped
// every 15 s and made again, and each time the screens on show asked again
// with a fresh answer wait, so that none was ever told. Asked again, a
// question keeps the wait it began with; the screens whose waits end at the
// same moment are each told of their own question, and a screen that began
// to wait later is told later, though it asked again first.
TEST_F(BaseControllerTest, AQuestionAskedAgainAfterAReconnectionKeepsTheWaitItBeganWith) {
    Settings().startupComplete = true;
    manager.setBconnected(true);
    auto later = std::make_shared<AskingScreen>("600000");
    show(*later);
    advance(3);
    manager.respondWithError({"后台异常", 101}, later->asked.back()); // asks again at 8
    auto a = std::make_shared<AskingScreen>("600001");
    auto b = std::make_shared<AskingScreen>("600002");
    show(*a);
    show(*b);
    advance(6);
    ASSERT_EQ(later->asked.size(), 2u);
    advance(7); // 16 s: the line is made again
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkDidReconnectNotification);
    ASSERT_EQ(later->asked.size(), 3u);
    ASSERT_EQ(a->asked.size(), 2u);
    ASSERT_EQ(b->asked.size(), 2u);

    advance(3 + ZELManager::kGiveUpSeconds - 16 - 0.1);
    EXPECT_TRUE(a->told.empty());
    EXPECT_TRUE(b->told.empty());
    advance(0.2);
    for (const auto* screen : {a.get(), b.get()}) {
        ASSERT_EQ(screen->told.size(), 1u);
        EXPECT_EQ(screen->told[0].key, screen->asked.back());
        EXPECT_TRUE(screen->told[0].failed);
        EXPECT_EQ(screen->told[0].error, ZELManager::kGivenUpText);
    }
    EXPECT_EQ(later->told.size(), 1u);
    advance(5);
    ASSERT_EQ(later->told.size(), 2u);
    EXPECT_EQ(later->told[1].key, later->asked.back());
    EXPECT_EQ(later->told[1].error, ZELManager::kGivenUpText);

    // A screen that leaves in the middle of a wait and comes back waits
    // anew. (b asked again at 26 s, the pace after one failure.)
    ASSERT_EQ(b->asked.size(), 3u);
    advance(10);
    hide(*b);
    advance(1);
    show(*b);
    ASSERT_EQ(b->asked.size(), 4u);
    advance(ZELManager::kGiveUpSeconds - 0.1);
    EXPECT_EQ(b->told.size(), 1u);
    advance(0.2);
    ASSERT_EQ(b->told.size(), 2u);
    EXPECT_EQ(b->told[1].key, b->asked.back());
    for (auto* screen : {later.get(), a.get(), b.get()})
        hide(*screen);
}

// A failing answer was asked again at every refresh, and outside trading
// hours not at all. It is asked again no sooner than the refresh interval,
// twice as late after each failure in a row up to a minute, and at the
// screen's usual pace once an answer comes.
TEST_F(BaseControllerTest, AFailingAnswerIsAskedAgainAtAPaceThatBacksOff) {
    Settings().startupComplete = true;
    manager.setBconnected(true);
    for (const bool trading : {true, false}) {
        SCOPED_TRACE(trading ? "trading" : "outside trading hours");
        ZELLogonState::shared().refresh = trading ? "1" : "0";
        auto screen = std::make_shared<AskingScreen>("600000");
        show(*screen);
        for (const double pace : {5.0, 10.0, 20.0, 40.0, 60.0, 60.0}) {
            const std::size_t asked = screen->asked.size();
            manager.respondWithError({"后台异常", 101}, screen->asked.back());
            advance(pace - 0.1);
            EXPECT_EQ(screen->asked.size(), asked) << pace;
            advance(0.2);
            EXPECT_EQ(screen->asked.size(), asked + 1) << pace;
        }
        auto answered = ZELRequest_StockCurData::requestWithObserver(screen.get(), "600000", 1);
        answered->subject = "600000";
        answered->response = ZELBaseResponse::make();
        screen->responds(*answered);
        const std::size_t asked = screen->asked.size();
        advance(5.1);
        EXPECT_EQ(screen->asked.size(), asked + (trading ? 1 : 0));
        hide(*screen);
    }
}

TEST_F(BaseControllerTest, BackButtonOnlyWhereThereIsSomewhereToGoBack) {
    auto first = std::make_shared<CountingScreen>();
    auto second = std::make_shared<CountingScreen>();
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({std::make_shared<ui::NavigationController>(first),
                              std::make_shared<ui::NavigationController>(second)});
    QuorvelAppDelegate delegate;
    delegate.setKtWindow(window);
    SetAppDelegate(&delegate);
    QuorvelServices::shared().makeTabBarController = [tabs] { return tabs; };
    QuorvelServices::shared().lastIndexBeforeTrade = [] { return std::size_t{0}; };
    delegate.presentTabBarController();
    EXPECT_EQ(first->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_NE(first->navigationItem().rightBarButtonItem(), nullptr);

    tabs->setSelectedIndex(1);
    ASSERT_NE(second->navigationItem().leftBarButtonItem(), nullptr);
    second->backButtonTouched();
    EXPECT_EQ(tabs->selectedIndex(), 0u);

    auto pushed = std::make_shared<CountingScreen>();
    first->navigationController()->pushViewController(pushed, false);
    EXPECT_NE(pushed->navigationItem().leftBarButtonItem(), nullptr);
    pushed->backButtonTouched();
    EXPECT_EQ(first->navigationController()->topViewController(), first.get());
    SetAppDelegate(nullptr);
}

} // namespace
