/*
 * Sends shakes through the shared accelerometer and checks what its delegate hears, then tries
 * single readings against the shake test. The readings arrive while shake() runs, so they can be
 * examined as soon as it returns. The accelerometer outlives each test and its listener, which is
 * why the fixture resets it every time.
 */
#include "device/Accelerometer.h"

#include <gtest/gtest.h>

namespace {

using device::Acceleration;
using device::Accelerometer;

struct Listener : device::AccelerometerDelegate {
    std::vector<Acceleration> heard;
    bool leaveOnFirst = false;
    void accelerometerDidAccelerate(Accelerometer& a, const Acceleration& reading) override {
        heard.push_back(reading);
        // The delegate is dropped in the middle of a shake, so shake() has to look at it again
        // before each further reading.
        if (leaveOnFirst) a.setDelegate(nullptr);
    }
};

class AccelerometerTest : public ::testing::Test {
protected:
    // The listeners are locals of the test bodies and are gone by now; the reset keeps the shared
    // object from pointing at one.
    void TearDown() override { Accelerometer::shared().resetForTesting(); }
};

} // namespace

TEST_F(AccelerometerTest, AShakeIsStrongReadingsSideToSideInTimeOrder) {
    Listener listener;
    auto& accelerometer = Accelerometer::shared();
    accelerometer.setDelegate(&listener);
    accelerometer.shake();
    ASSERT_GE(listener.heard.size(), 2u);
    // One strong reading to each side is enough; the sides needn't strictly alternate.
    bool left = false, right = false;
    for (std::size_t i = 0; i < listener.heard.size(); ++i) {
        EXPECT_TRUE(Accelerometer::isShake(listener.heard[i])) << i;
        left = left || listener.heard[i].x < 0;
        right = right || listener.heard[i].x > 0;
        if (i > 0) {
            EXPECT_GT(listener.heard[i].timestamp, listener.heard[i - 1].timestamp);
        }
    }
    EXPECT_TRUE(left && right);
    // Nobody listening: a shake goes nowhere.
    accelerometer.setDelegate(nullptr);
    accelerometer.shake();
}

TEST_F(AccelerometerTest, ADelegateThatLeavesHearsNoMoreOfTheShake) {
    Listener listener;
    listener.leaveOnFirst = true;
    Accelerometer::shared().setDelegate(&listener);
    Accelerometer::shared().shake();
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(Accelerometer::shared().delegate(), nullptr);
}

// The limit lies between the brisk carry, about 1.73 long over all three axes, and the flick,
// about 1.89. The last case has only 0.1 on x, so the sideways axis can't be the only one looked
// at.
TEST_F(AccelerometerTest, OnlyStrongReadingsAreShakes) {
    struct Case {
        Acceleration reading;
        bool shake;
    };
    for (const Case& c : {Case{{0, 0, -1, 0}, false},        // lying still
                          Case{{0.7, -0.7, 0, 0}, false},    // turned on its side
                          Case{{1.4, 0.2, -1, 0}, false},    // carried briskly
                          Case{{-1.6, 0, -1, 0}, true},      // flicked
                          Case{{0.1, 2.2, -1, 0}, true}})    // shaken along its length
        EXPECT_EQ(Accelerometer::isShake(c.reading), c.shake) << c.reading.x << "," << c.reading.y;
}
