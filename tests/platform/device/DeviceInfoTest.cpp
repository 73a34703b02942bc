/*
 * Checks the hardware address read from a folder of network interfaces, and the device facts that
 * overrides can replace. The first test builds its own folders, so the machine's real network
 * doesn't matter. The second changes the shared DeviceInfo, so it resets the overrides before its
 * first check and again at the end.
 */
#include "device/DeviceInfo.h"

#include "FakeInterfaces.h"

#include <gtest/gtest.h>

namespace {

using device::DeviceInfo;
using devicetest::FakeInterfaces;

TEST(DeviceInfoTest, HardwareAddressIsTheFirstRealInterfaceInNameOrder) {
    // In name order these are dummy0, eth1, lo, tun0 and wlan0. dummy0 is passed over for its
    // all-zero address, so eth1 wins ahead of wlan0, and its letters come back in upper case.
    FakeInterfaces net;
    net.add({.name = "lo", .address = "00:00:00:00:00:00", .type = 772});
    net.add({.name = "dummy0", .address = "00:00:00:00:00:00"});
    net.add({.name = "tun0", .address = "", .type = 65534});
    net.add({.name = "eth1", .address = "0a:1b:2c:3d:4e:5f"});
    net.add({.name = "wlan0", .address = "aa:bb:cc:dd:ee:ff", .wireless = true});
    EXPECT_EQ(DeviceInfo::readHardwareAddress(net.path()), "0A:1B:2C:3D:4E:5F");

    FakeInterfaces onlyLoopback;
    onlyLoopback.add({.name = "lo", .address = "00:00:00:00:00:00", .type = 772});
    // This one has the default type and is up, so only its malformed address can rule it out.
    onlyLoopback.add({.name = "odd0", .address = "not-an-address"});
    EXPECT_EQ(DeviceInfo::readHardwareAddress(onlyLoopback.path()), std::nullopt);
    EXPECT_EQ(DeviceInfo::readHardwareAddress(onlyLoopback.path() + "/missing"), std::nullopt);
}

TEST(DeviceInfoTest, OverridesAndDefaults) {
    auto& info = DeviceInfo::current();
    info.resetOverrides();
    EXPECT_EQ(info.model(), "iPhone");
    EXPECT_EQ(info.systemVersion(), "6.1");
    EXPECT_EQ(info.screenSize(), (device::ScreenSize{320, 480}));

    // An override of nullopt differs from having no override: it is an answer in itself.
    info.setOverrideHardwareAddress(std::nullopt);
    EXPECT_EQ(info.hardwareAddress(), std::nullopt) << "an override can say there is no address";
    info.setOverrideHardwareAddress("01:02:03:04:05:06");
    EXPECT_EQ(info.hardwareAddress(), "01:02:03:04:05:06");
    info.setOverrideModel("iPhone Simulator");
    EXPECT_EQ(info.model(), "iPhone Simulator");
    info.setScreenSize({320, 568});
    EXPECT_EQ(info.screenSize().height, 568);

    // Only the first two parts count, so "5.1.1" gives 5.1. Text without a leading number gives 0
    // instead of failing.
    const struct {
        const char* version;
        double number;
    } versions[] = {{"6.1", 6.1}, {"5.1.1", 5.1}, {"7", 7.0}, {"10.0.2", 10.0}, {"beta", 0.0}, {"", 0.0}};
    for (const auto& v : versions) {
        info.setOverrideSystemVersion(v.version);
        EXPECT_DOUBLE_EQ(info.systemVersionNumber(), v.number) << v.version;
    }
    info.resetOverrides();
    EXPECT_EQ(info.model(), "iPhone");
    EXPECT_EQ(info.screenSize(), (device::ScreenSize{320, 480}));
}

} // namespace
