/*
 * Checks the application delegate: device tokens, the idle lock, going to the background, pushes
 * and the end of start-up. The fixture replaces the functions in QuorvelServices with ones that
 * read and write its own fields, so a test sets a condition by changing a field and reads the
 * outcome from another. Time moves only as the tests advance it, which lets a five-minute lock
 * period be checked to within a second.
 */
#include "StartupTestSupport.h"

#include "device/SystemSound.h"
#include "shell/kpBaseController.h"
#include "ui/Event.h"
#include "ui/TabBarController.h"

namespace {

using startuptest::StartupTest;

// The service functions capture this fixture, and the delegate is one of its members, so the
// delegate has to be stopped and unregistered before the fixture goes away.
class AppDelegateTest : public StartupTest {
protected:
    QuorvelAppDelegate delegate;
    bool loggedIn = false;
    bool locked = false;
    std::int32_t minutes = 5;
    int lockEvents = 0;
    std::optional<foundation::Value> payload;
    std::vector<std::string> tokens;
    int tabBarsMade = 0;

    void SetUp() override {
        // The base class comes first, since the window given to the delegate is set up there.
        StartupTest::SetUp();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        auto& s = QuorvelServices::shared();
        s.tradeLoginActive = [this] { return loggedIn; };
        s.lockScreenUp = [this] { return locked; };
        s.lockMinutes = [this] { return minutes; };
        // Marks the lock as up, as a real lock screen would. Tests have to clear this flag before
        // the timer can be armed again.
        s.sendLockTimeEvent = [this] { ++lockEvents, locked = true; };
        s.setNotificationDictionary = [this](std::optional<foundation::Value> p) { payload = std::move(p); };
        s.showNotificationMessage = [this]() -> std::optional<std::string> {
            if (!payload) return std::nullopt;
            auto alert = (*payload)["aps"]["alert"].asString();
            return alert;
        };
        s.clearNotificationData = [this] { payload.reset(); };
        s.setDeviceToken = [this](const std::string& t) { tokens.push_back(t); };
        s.makeTabBarController = [this] {
            ++tabBarsMade;
            return std::make_shared<ui::TabBarController>();
        };
        device::SystemSound::clearPlayed();
    }
    void TearDown() override {
        // A timer still armed would otherwise outlive the delegate it belongs to.
        delegate.stopTimer();
        SetAppDelegate(nullptr);
        StartupTest::TearDown();
    }
    // Builds the nested form that showNotificationMessage above reads: a dictionary "aps" holding
    // the text under "alert".
    static foundation::Value push(const std::string& text) {
        return foundation::Value::dictionary({{"aps", foundation::Value::dictionary({{"alert", text}})}});
    }
};

TEST_F(AppDelegateTest, DeviceTokenBecomesOneRunOfHexDigits) {
    std::vector<std::uint8_t> token{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82};
    // The description groups the bytes by four, so nine bytes give 8, 8 and 2 digits. The hex form
    // drops the brackets and spaces.
    EXPECT_EQ(DeviceTokenDescription(token), "<0a1b2c3d 4e5f6071 82>");
    EXPECT_EQ(DeviceTokenHexFromDescription("<0a1b2c3d 4e5f6071 82>"), "0a1b2c3d4e5f607182");
    EXPECT_EQ(DeviceTokenHexFromDescription(" < ab cd > "), "abcd");
    delegate.applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application::sharedApplication(),
                                                                         token);
    EXPECT_EQ(tokens, std::vector<std::string>{"0a1b2c3d4e5f607182"});
}

TEST_F(AppDelegateTest, IdleLockArmsOnlyWithATradeLoginAndTheLockDown) {
    // The three refusals are tried one by one, with the earlier obstacle removed each time, so
    // each shows its own condition at work.
    driver->tapAt(gfx::Point{100, 100});
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "no trade login";
    loggedIn = true;
    locked = true;
    driver->tapAt(gfx::Point{100, 100});
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "lock screen up";
    locked = false;
    minutes = 0;
    driver->tapAt(gfx::Point{100, 100});
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "lock off";
    minutes = 5;
    driver->tapAt(gfx::Point{100, 100});
    EXPECT_TRUE(delegate.isLockTimerArmed());
    // Five minutes is exactly the period. Once it has fired, the timer stays off until it is armed
    // again.
    advance(5 * 60);
    EXPECT_EQ(lockEvents, 1);
    EXPECT_FALSE(delegate.isLockTimerArmed());
    // After unlocking, resetTimer arms it again.
    locked = false;
    delegate.resetTimer();
    EXPECT_TRUE(delegate.isLockTimerArmed());
}

TEST_F(AppDelegateTest, OnlyANewTouchRestartsTheFullPeriod) {
    loggedIn = true;
    driver->touchDown({50, 50});
    advance(200);
    driver->touchMove({60, 60});
    driver->touchUp({60, 60});
    // 200 + 100.5 seconds since the finger went down is just past 300. Had the move or the lift
    // restarted the period, only 100.5 would have passed.
    advance(100.5);
    EXPECT_EQ(lockEvents, 1) << "moving and lifting the finger did not restart the timer";

    locked = false;
    driver->tapAt(gfx::Point{10, 10});
    advance(250);
    window->sendEvent(ui::Event{}); // an event without touches counts as a new one
    // 500 seconds after the tap but only 250 after the empty event, so no second lock yet. The
    // next 50.5 bring it to 300.5.
    advance(250);
    EXPECT_EQ(lockEvents, 1);
    advance(50.5);
    EXPECT_EQ(lockEvents, 2);
}

// The idle period runs on while the machine sleeps (a closed lid, a locked
// phone): woken past the lock time, the customer meets the lock at once; a
// shorter sleep leaves the rest of the period.
TEST_F(AppDelegateTest, AMachineWokenPastTheLockTimeMeetsTheLock) {
    loggedIn = true;
    driver->tapAt(gfx::Point{100, 100});
    advance(60);
    // 60 seconds awake and 300 asleep exceed the period, but nothing fires during the sleep
    // itself. The lock comes once the run loop moves on.
    foundation::RunLoop::main().sleepForTesting(5 * 60);
    EXPECT_EQ(lockEvents, 0);
    advance(1);
    EXPECT_EQ(lockEvents, 1) << "on waking";

    locked = false;
    delegate.resetTimer();
    advance(60);
    foundation::RunLoop::main().sleepForTesting(120);
    advance(1);
    EXPECT_EQ(lockEvents, 1);
    // The wait is 118.5 seconds, which brings the total with the sleep to 299.5, half a second
    // short of the lock. The next second crosses it.
    advance(300 - 60 - 120 - 1 - 0.5);
    EXPECT_EQ(lockEvents, 1);
    advance(1);
    EXPECT_EQ(lockEvents, 2) << "the period's end, the sleep counted";
}

TEST_F(AppDelegateTest, BackgroundBeforeStartUpEndsTheProcess) {
    auto& app = ui::Application::sharedApplication();
    delegate.applicationDidEnterBackground(app);
    // The exit is recorded with its code, so the test process itself goes on.
    EXPECT_EQ(exits, std::vector<int>{0});

    exits.clear();
    Settings().startupComplete = true;
    int posted = 0;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, QuorvelApplicationDidEnterBackground, nullptr,
        [&](const foundation::Notification&) { ++posted; });
    delegate.applicationDidEnterBackground(app);
    // The observer writes to a local counter and must be removed before the test returns.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(posted, 1);
}

TEST_F(AppDelegateTest, PushInUseVibratesAndShowsTheAlert) {
    ui::Application::sharedApplication().enterForeground();
    delegate.applicationDidReceiveRemoteNotification(ui::Application::sharedApplication(),
                                                     push("新股申购提醒"));
    EXPECT_EQ(device::SystemSound::played(), std::vector<int>{4095});
    auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "推送提示");
    EXPECT_EQ(modals[0].message, "新股申购提醒");
    EXPECT_EQ(modals[0].buttons, std::vector<std::string>{"关闭"});
    EXPECT_FALSE(payload) << "the payload is forgotten once shown";

    // Closes the first alert, so that an empty list below speaks for the second push alone.
    driver->tapModalButton(0);
    // A push without an alert text shows nothing, yet its payload is cleared as well.
    delegate.applicationDidReceiveRemoteNotification(ui::Application::sharedApplication(),
                                                     foundation::Value::dictionary({{"other", 1}}));
    EXPECT_TRUE(driver->modals().empty());
    EXPECT_FALSE(payload);
}

TEST_F(AppDelegateTest, SecondEndOfStartUpMakesNoSecondTabBarButShowsTheKeptPush) {
    delegate.presentTabBarController();
    ASSERT_EQ(tabBarsMade, 1);
    EXPECT_EQ(window->rootViewController(), delegate.tab());
    EXPECT_NE(ui::Application::sharedApplication().enabledRemoteNotificationTypes(),
              ui::RemoteNotificationType::None);

    // Stands for a push that was stored before the tab bar was there. The second call keeps the
    // existing tab bar and only shows this message.
    payload = push("到价提醒");
    delegate.presentTabBarController();
    EXPECT_EQ(tabBarsMade, 1);
    ASSERT_EQ(driver->modals().size(), 1u);
    EXPECT_EQ(driver->modals()[0].message, "到价提醒");
}

TEST_F(AppDelegateTest, LocatorGetsItsSettingsWithTheDefaults) {
    std::int32_t box = 0;
    std::string key;
    // Set before the call below, because that is what passes the settings on. For the key, only
    // its length of 32 characters is checked.
    QuorvelServices::shared().configureLocator = [&](std::int32_t b, const std::string& k) {
        box = b, key = k;
    };
    delegate.presentTabBarController();
    EXPECT_EQ(box, 77277);
    EXPECT_EQ(key.size(), 32u);
}

} // namespace
