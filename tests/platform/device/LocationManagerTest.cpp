// The device's location stand-in: position, switch and authorisation from
// the settings or from what a test (or the script mode) sets.
#include "device/LocationManager.h"
#include "device/PhoneCall.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using device::AuthorizationStatus;
using device::Coordinate2D;
using device::LocationErrorCode;
using device::LocationManager;

// Keeps positions and error codes in the order they arrive, so a test can check both how many came
// and which was last.
struct Recorder : device::LocationManagerDelegate {
    std::vector<Coordinate2D> fixes;
    std::vector<LocationErrorCode> failures;
    void didUpdateToLocation(LocationManager&, const device::Location& l, const std::optional<device::Location>&) override {
        fixes.push_back(l.coordinate);
    }
    void didFailWithError(LocationManager&, const device::LocationError& e) override { failures.push_back(e.code); }
};

class LocationManagerTest : public ::testing::Test {
protected:
    Recorder recorder;
    LocationManager manager;
    void SetUp() override {
        LocationManager::resetStandIn();
        manager.setDelegate(&recorder);
    }
    void TearDown() override {
        auto& d = foundation::UserDefaults::standard();
        // The settings go before the reset, because the reset makes an updating manager look at
        // them again.
        for (const char* k : {device::kDeviceLocationSetting, device::kLocationServicesSetting,
                              device::kLocationAuthorizationSetting})
            d.removeObjectForKey(k);
        LocationManager::resetStandIn();
    }
    // Moves the main run loop just past the delay, so a report that is due has arrived. Without
    // this call the tests would see nothing, as reports don't come from within the calls that
    // cause them.
    static void settle() { foundation::RunLoop::main().advance(LocationManager::kFixDelaySeconds + 0.01); }
};

TEST_F(LocationManagerTest, ReportsTheSettingsPositionAfterADelayAndOnlyWhenItMoves) {
    // The blanks around both numbers are deliberate: they must not spoil the reading.
    foundation::UserDefaults::standard().setString(device::kDeviceLocationSetting, " 31.23 , 121.47 ");
    manager.startUpdatingLocation();
    EXPECT_TRUE(recorder.fixes.empty());
    settle();
    ASSERT_EQ(recorder.fixes.size(), 1u);
    EXPECT_EQ(recorder.fixes[0], (Coordinate2D{31.23, 121.47}));
    // The same place again is not reported; a move is.
    LocationManager::setDevicePosition(Coordinate2D{31.23, 121.47});
    // Waiting the full delay matters here; checked at once, the count would be 1 even if a repeat
    // were on its way.
    settle();
    EXPECT_EQ(recorder.fixes.size(), 1u);
    LocationManager::setDevicePosition(Coordinate2D{30.27, 120.15});
    settle();
    ASSERT_EQ(recorder.fixes.size(), 2u);
    EXPECT_EQ(manager.location()->coordinate, (Coordinate2D{30.27, 120.15}));
    // Stopped, it reports nothing.
    manager.stopUpdatingLocation();
    LocationManager::setDevicePosition(Coordinate2D{22.5, 114.0});
    settle();
    EXPECT_EQ(recorder.fixes.size(), 2u);
}

TEST_F(LocationManagerTest, FailsWhenSwitchedOffRefusedOrWithoutAPosition) {
    auto& d = foundation::UserDefaults::standard();
    manager.startUpdatingLocation();
    settle();
    // With no position set, the manager reports a failure instead of staying silent. It also goes
    // on updating: the later reports in this test come without another start.
    EXPECT_EQ(recorder.failures, std::vector<LocationErrorCode>{LocationErrorCode::LocationUnknown});
    d.setString(device::kDeviceLocationSetting, "31,121");
    d.setString(device::kLocationAuthorizationSetting, "denied");
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Denied);
    LocationManager::resetStandIn(); // tells the updating manager: the settings changed
    settle();
    EXPECT_EQ(recorder.failures.back(), LocationErrorCode::Denied);
    d.removeObjectForKey(device::kLocationAuthorizationSetting);
    d.setBool(device::kLocationServicesSetting, false);
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    // The setting still says false, so a value set by call takes precedence over it. The refusal
    // was removed above, so the position stored earlier can now be reported.
    LocationManager::setServicesEnabled(true); // "location LAT LON" turns them on
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
    settle();
    ASSERT_EQ(recorder.fixes.size(), 1u);
    EXPECT_EQ(recorder.fixes[0], (Coordinate2D{31, 121}));
}

TEST(LocationPositionTest, ReadsLatitudeCommaLongitudeInRange) {
    struct Case {
        const char* text;
        std::optional<Coordinate2D> position;
    };
    // Latitude ends at 90 and longitude at 180, so 91 and 181 are just outside. "nan" is a case of
    // its own: C number parsing accepts it, and comparisons such as nan > 90 are false, so a check
    // for values that are too large would let it through.
    const Case cases[] = {{"31.2304,121.4737", Coordinate2D{31.2304, 121.4737}},
                          {"-33.9, 18.4", Coordinate2D{-33.9, 18.4}},
                          {"91,0", std::nullopt},
                          {"0,181", std::nullopt},
                          {"31.2", std::nullopt},
                          {"a,b", std::nullopt},
                          {"", std::nullopt},
                          {"nan,1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(LocationManager::parsePosition(c.text), c.position) << c.text;
}

TEST(PhoneCallTest, RecordsEveryNumberDialled) {
    // The list of numbers is static, so it is emptied before and after.
    device::PhoneCall::resetForTesting();
    // An empty number is refused and leaves no entry, as the list below shows by holding just the
    // one number.
    EXPECT_FALSE(device::PhoneCall::dial(""));
    EXPECT_TRUE(device::PhoneCall::dial("02168881234"));
    EXPECT_EQ(device::PhoneCall::dialedNumbers(), std::vector<std::string>{"02168881234"});
    device::PhoneCall::resetForTesting();
}

} // namespace
