/*
 * Checks who receives a posted notification, in what order, and what happens when handlers add,
 * remove or post during delivery. Observers and senders are plain addresses used as identities,
 * which is why the tests pass pointers to local variables. Handlers run inside post(), so results
 * can be read as soon as it returns. All but the last test use a centre of their own, which leaves
 * nothing behind for others.
 */
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::Value;

namespace {
struct Recorder {
    std::vector<std::string> calls;
};
} // namespace

TEST(NotificationCenter, DeliversByNameAndSenderInOrderOfAdding) {
    NotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> calls;
    // A null sender in the registration matches posts from anyone.
    center.addObserver(&calls, "ZELNetworkDidConnectedNotification", nullptr, [&](const Notification& n) {
        calls.push_back("any:" + n.userInfo["k"].stringValue());
    });
    center.addObserver(&sender, "ZELNetworkDidConnectedNotification", &sender,
                       [&](const Notification&) { calls.push_back("fromSender"); });
    center.addObserver(&other, "uploadListType", nullptr,
                       [&](const Notification&) { calls.push_back("other"); });

    center.post("ZELNetworkDidConnectedNotification", &sender, Value::dictionary({{"k", "v"}}));
    // Posted by another sender and without user info, so "fromSender" is skipped and the first
    // handler finds no text for "k", which leaves a bare "any:".
    center.post("ZELNetworkDidConnectedNotification", &other);
    EXPECT_EQ(calls, (std::vector<std::string>{"any:v", "fromSender", "any:"}));
}

TEST(NotificationCenter, RemovalPerObserverAndPerName) {
    NotificationCenter center;
    int a = 0, b = 0;
    int hits = 0;
    center.addObserver(&a, "x", nullptr, [&](const Notification&) { ++hits; });
    center.addObserver(&a, "y", nullptr, [&](const Notification&) { ++hits; });
    // b adds 100 where a adds 1, so the sum tells who was called: 101 means one hit from each.
    center.addObserver(&b, "x", nullptr, [&](const Notification&) { hits += 100; });

    // Takes away only a's registration for "x"; the one for "y" must go on working until a is
    // removed as a whole.
    center.removeObserver(&a, "x");
    center.post("x");
    EXPECT_EQ(hits, 100);
    center.post("y");
    EXPECT_EQ(hits, 101);
    center.removeObserver(&a);
    center.post("y");
    EXPECT_EQ(hits, 101);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
    NotificationCenter center;
    int first = 0, second = 0, late = 0;
    std::vector<std::string> calls;
    center.addObserver(&first, "n", nullptr, [&](const Notification&) {
        calls.push_back("first");
        center.removeObserver(&second); // e.g. a screen that closes another
        // The handler goes on to use its captures after removing itself, so the centre has to keep
        // the callback alive until it returns.
        center.removeObserver(&first);  // and itself
        // An observer added during delivery misses the post in progress and first hears the next
        // one, so the first check finds only "first".
        center.addObserver(&late, "n", nullptr, [&](const Notification&) { calls.push_back("late"); });
    });
    center.addObserver(&second, "n", nullptr, [&](const Notification&) { calls.push_back("second"); });

    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(NotificationCenter, ObserverMayPostFromItsHandler) {
    // This centre outlives the test and the handlers capture its locals, so the observer must be
    // removed before the test ends.
    auto& center = NotificationCenter::defaultCenter();
    int me = 0;
    std::vector<std::string> calls;
    center.addObserver(&me, "outer", nullptr, [&](const Notification&) {
        calls.push_back("outer");
        // The inner post is delivered before the outer one returns; by the time the observer is
        // removed below, both calls are already recorded.
        center.post("inner");
    });
    center.addObserver(&me, "inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
    center.post("outer");
    center.removeObserver(&me);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}
