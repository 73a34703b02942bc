/*
 * Checks how settings, user data and the watch list travel between the UserDefaults store, the
 * process-wide Settings() and the quote service's bridge. InitGlobalConfig reads the store,
 * applies minimum values and makes the watch list visible through the bridge, so the tests of
 * those parts call it first. SaveUserSettings and LoadUserSettings carry the user's name,
 * registration time and traffic counters.
 */
#include "shell/GlobalConfig.h"
#include "device/DeviceInfo.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/ZELShellBridge.h"
#include "shell/WatchList.h"
#include "ui/Screen.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests a store without the listed keys, as on a first launch, and a fixed hardware
// address to compare with. Values a test writes stay in the store until the next SetUp removes
// them.
class GlobalConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key :
             {"refresh_frequency", "limit", "ind_type", "stocklist_type", "host_url", "userName", "regTime",
              "flow_wifi", "flow_wap", "refreshinterfal", "VantorHaveShowedTipVersionKey", "zxg_countNewE",
              "zxg_count", "zxg_countE", kDefaultTradeServerSetting})
            store().removeObjectForKey(key);
        device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:11:22:AA:BB:CC"));
    }
    void TearDown() override {
        device::DeviceInfo::current().resetOverrides();
        // The bridge is shared, so a fresh one keeps a test's connections from reaching the next.
        ZELShellBridge::shared() = ZELShellBridge{};
    }
    static foundation::UserDefaults& store() { return foundation::UserDefaults::standard(); }
};

} // namespace

TEST_F(GlobalConfigTest, FloorsAndDefaults) {
    // Values below the minimum are raised to it: 0, 1 and 2 become 3, and a limit of 10000 becomes
    // 50000.
    for (std::int64_t stored : {0, 1, 2}) {
        store().setInteger("refresh_frequency", stored);
        store().setInteger("limit", 10000);
        InitGlobalConfig();
        EXPECT_EQ(Settings().refreshInterval, 3) << stored;
        EXPECT_EQ(Settings().bigDealLimit, 50000);
    }
    store().removeObjectForKey("refresh_frequency");
    InitGlobalConfig();
    EXPECT_EQ(Settings().refreshInterval, 3);
    EXPECT_EQ(Settings().tradeServerAddress, kDefaultTradeServerAddress);
    EXPECT_EQ(Settings().hardwareId, "00:11:22:AA:BB:CC");
    // First launch: the watch list holds the two seed indices.
    ASSERT_EQ(WatchList().size(), 2u);
    EXPECT_EQ(WatchList()[0].strCode, "000001");
    EXPECT_EQ(WatchList()[1].strCode, "399001");
    EXPECT_TRUE(RecentList().empty());
}

TEST_F(GlobalConfigTest, UnavailableStoreKeepsDefaults) {
    store().setUnavailable(true);
    InitGlobalConfig();
    // The store is shared too and has to work again before another test uses it.
    store().setUnavailable(false);
    // A missing key gives 3, as tested above, so 5 shows that the built-in default stayed.
    EXPECT_EQ(Settings().refreshInterval, 5);
    EXPECT_EQ(Settings().bigDealLimit, 50000);
}

TEST_F(GlobalConfigTest, UserSettingsRoundTripWithSealedNameAnd64BitCounters) {
    InitGlobalConfig();
    Settings().userName = "13800001111";
    Settings().regTime = "20130102 093000";
    // Five thousand million is above 4,294,967,295, so a counter cut to 32 bits would come back
    // wrong.
    WifiTrafficBytes() = 5'000'000'000ULL;
    SaveUserSettings();
    // The name must not be readable in its stored form.
    EXPECT_EQ(store().stringForKey("userName")->find("13800001111"), std::string::npos);
    // Clearing the values in memory makes sure that what is checked below came from the store.
    Settings().userName.reset();
    WifiTrafficBytes() = 0;
    LoadUserSettings();
    EXPECT_EQ(Settings().userName, "13800001111");
    EXPECT_EQ(Settings().regTime, "20130102 093000");
    EXPECT_EQ(WifiTrafficBytes(), 5'000'000'000ULL);

    // A stored name that can't be unsealed loads as no name, not as the raw text.
    store().setString("userName", "not sealed");
    LoadUserSettings();
    EXPECT_FALSE(Settings().userName);
}

TEST_F(GlobalConfigTest, VersionTipInPlainTextOrder) {
    EXPECT_FALSE(ShouldShowVersionTip(std::nullopt));
    EXPECT_FALSE(ShouldShowVersionTip(std::string()));
    // Showing the tip also records the version, so the order of these calls matters.
    EXPECT_TRUE(ShouldShowVersionTip(std::string("1.3.9")));
    EXPECT_FALSE(ShouldShowVersionTip(std::string("1.3.9")));  // equal: not again
    // Text order compares character by character: after "1.3." the '1' sorts before the '9',
    // whatever the numbers are.
    EXPECT_FALSE(ShouldShowVersionTip(std::string("1.3.10"))); // sorts before 1.3.9
    EXPECT_TRUE(ShouldShowVersionTip(std::string("1.4.0")));
    ClearVersionTip();
    EXPECT_TRUE(ShouldShowVersionTip(std::string("1.3.10")));
}

TEST_F(GlobalConfigTest, QuoteServiceSeesSettingsAndWatchList) {
    InitGlobalConfig();
    auto& bridge = ZELShellBridge::shared();
    EXPECT_EQ(bridge.currentWatchList().size(), 2u);
    // The same stock given twice is kept once.
    bridge.replaceWatchList({stockSelf("600000", 1, 0), stockSelf("600000", 1, 0)});
    EXPECT_EQ(WatchList().size(), 1u);
    bridge.replaceWatchList({});
    EXPECT_EQ(WatchList().size(), 2u); // seeds
    // Emptied first, so the id found below must have been set by the logon answer.
    Settings().registeredDeviceId.reset();
    bridge.logonAnswered("13900000000", "20130102 100000");
    EXPECT_EQ(bridge.currentUserName(), "13900000000");
    EXPECT_EQ(Settings().regTime, "20130102 100000");
    EXPECT_EQ(Settings().registeredDeviceId, "00:11:22:AA:BB:CC");
}

TEST_F(GlobalConfigTest, FourInchScreenInEitherOrientation) {
    auto& screen = ui::Screen::mainScreen();
    screen.useTallScreen(true);
    EXPECT_TRUE(IsFourInchScreen());
    screen.useTallScreen(false);
    EXPECT_FALSE(IsFourInchScreen());
}
