/*
 * Checks which status the reachability monitors report for a given set of network interfaces, and
 * when they post a change. The fixture feeds them a fake interfaces folder in place of
 * /sys/class/net. That folder path and the status override are static state shared by the whole
 * process, so TearDown puts both back. Posted changes arrive only when the main run loop turns, so
 * a test alters the folder or override first, then polls or advances the loop, and only then reads
 * its counter.
 */
#include "device/Reachability.h"

#include "FakeInterfaces.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using device::NetworkStatus;
using device::Reachability;
using devicetest::FakeInterfaces;
using foundation::RunLoop;

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override { Reachability::setInterfacesFolder(net.path()); }
    void TearDown() override {
        // The handlers capture the fixture or a test's locals, so they must leave the process-wide
        // centre here, before the fixture is destroyed; a later post would otherwise call into
        // dead objects.
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        Reachability::clearOverride();
        Reachability::setInterfacesFolder("/sys/class/net");
    }
    // Counts change notifications per monitor.
    int watch(const Reachability& monitor) {
        // Passing the monitor as the sender filters out posts from other monitors, so a second
        // running notifier does not disturb the count.
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, device::kNetworkReachabilityChangedNotification, &monitor,
            [this](const foundation::Notification&) { ++changes; });
        return 0;
    }
    FakeInterfaces net;
    int changes = 0;
};

TEST_F(ReachabilityTest, InterfacesDecideTheStatus) {
    const struct {
        const char* name;
        int type;
        bool wireless;
        NetworkStatus internet;
        NetworkStatus local;
    } cases[] = {
        {"wlan0", 1, true, NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi},
        {"eth0", 1, false, NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi},
        {"wwan0", 519, false, NetworkStatus::ReachableViaWWAN, NetworkStatus::NotReachable},
        {"ppp0", 512, false, NetworkStatus::ReachableViaWWAN, NetworkStatus::NotReachable},
    };
    // Each case gets its own folder, so a link from one row cannot decide the status in the next.
    // The first two rows expect WiFi with and without the wireless flag; the last two expect WWAN
    // for the internet monitor and nothing for the local one.
    for (const auto& c : cases) {
        FakeInterfaces one;
        one.add({.name = "lo", .type = 772});
        one.add({.name = c.name, .type = c.type, .wireless = c.wireless});
        Reachability::setInterfacesFolder(one.path());
        EXPECT_EQ(Reachability::forInternetConnection()->currentReachabilityStatus(), c.internet) << c.name;
        EXPECT_EQ(Reachability::forLocalWiFi()->currentReachabilityStatus(), c.local) << c.name;
        // With the named link down only lo is left, so NotReachable also shows that loopback does
        // not count as a connection.
        one.setOperstate(c.name, "down");
        EXPECT_EQ(Reachability::forInternetConnection()->currentReachabilityStatus(),
                  NetworkStatus::NotReachable)
            << c.name << " down";
    }
}

TEST_F(ReachabilityTest, OverrideWinsAndNotifiesOnChangeOnly) {
    net.add({.name = "eth0"});
    auto internet = Reachability::forInternetConnection();
    auto local = Reachability::forLocalWiFi();
    watch(*internet);
    ASSERT_TRUE(internet->startNotifier());
    ASSERT_TRUE(local->startNotifier());

    // eth0 is still up at this point, so WWAN can only come from the override. The second argument
    // comes back as connectionRequired().
    Reachability::setOverride(NetworkStatus::ReachableViaWWAN, true);
    EXPECT_EQ(changes, 0) << "the change is noticed on the next loop turn";
    RunLoop::main().poll();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(internet->connectionRequired());
    EXPECT_EQ(local->currentReachabilityStatus(), NetworkStatus::NotReachable);

    Reachability::setOverride(NetworkStatus::ReachableViaWWAN, true);
    RunLoop::main().advance(10);
    EXPECT_EQ(changes, 1) << "no change, no notification";

    // Clearing uncovers eth0 again, so the status goes from WWAN to WiFi and counts as the second
    // change.
    Reachability::clearOverride();
    RunLoop::main().poll();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);

    // A link going down is seen by the periodic re-read.
    net.setOperstate("eth0", "down");
    RunLoop::main().advance(Reachability::kPollSeconds);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::NotReachable);

    // The link really does come back up, yet the count stays at 3 because a stopped monitor no
    // longer posts.
    internet->stopNotifier();
    net.setOperstate("eth0", "up");
    RunLoop::main().advance(10);
    EXPECT_EQ(changes, 3);
}

TEST_F(ReachabilityTest, MonitorDestroyedWhileAChangeIsQueuedIsNotTouched) {
    auto internet = Reachability::forInternetConnection();
    auto witness = Reachability::forInternetConnection();
    internet->startNotifier();
    witness->startNotifier();
    watch(*witness);
    int posted = 0;
    // A null sender accepts posts from any monitor. Had the destroyed one posted as well, posted
    // would be 2 while changes stayed at 1.
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, device::kNetworkReachabilityChangedNotification, nullptr,
        [&](const foundation::Notification&) { ++posted; });
    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // The monitor must go after the override is set and before the loop turns, since that is the
    // window in which its change is still queued.
    internet.reset();
    RunLoop::main().advance(5);
    // The queued change was delivered, to the monitor that is still there only.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(posted, 1);
}

} // namespace
