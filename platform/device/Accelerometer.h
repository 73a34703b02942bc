#pragma once

#include <vector>

namespace device {

// One reading of the accelerometer, in units of gravity, on the device's
// axes (x across the screen, y along it, z out of it).
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class Accelerometer;

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void accelerometerDidAccelerate(Accelerometer& accelerometer, const Acceleration& acceleration) = 0;
};

// The shared accelerometer. There is no sensor here: a lying phone reads
// gravity along -z and nothing else, and shake() (the window host's key, the
// script's command, a test) plays the readings of a shake to the delegate.
// The delegate is held without ownership; it clears itself before it goes.
class Accelerometer {
public:
    static Accelerometer& shared();

    AccelerometerDelegate* delegate() const { return delegate_; }
    void setDelegate(AccelerometerDelegate* delegate) { delegate_ = delegate; }
    double updateInterval() const { return updateInterval_; }
    void setUpdateInterval(double seconds) { updateInterval_ = seconds; }

    // The readings of one shake, side to side, delivered at once in order.
    // Each reading goes to whoever is the delegate when it is delivered (a
    // delegate that clears itself hears no more of the shake).
    void shake();
    static std::vector<Acceleration> shakeReadings();

    // A reading strong enough to be a shake rather than the phone being
    // turned or carried.
    static constexpr double kShakeThreshold = 1.5;
    static bool isShake(const Acceleration& a);

    void resetForTesting();

private:
    AccelerometerDelegate* delegate_ = nullptr;
    double updateInterval_ = 0.1;
};

} // namespace device
