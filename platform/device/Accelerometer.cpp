#include "device/Accelerometer.h"

#include <cmath>

#include "foundation/RunLoop.h"

namespace device {

Accelerometer& Accelerometer::shared() {
    static Accelerometer accelerometer;
    return accelerometer;
}

std::vector<Acceleration> Accelerometer::shakeReadings() {
    // Left, right, left, right at about two and a half g, with gravity
    // still pulling the lying phone down.
    std::vector<Acceleration> out;
    for (double x : {-2.4, 2.6, -2.5, 2.3})
        out.push_back({x, 0.3, -1.0, 0});
    return out;
}

void Accelerometer::shake() {
    const double now = foundation::RunLoop::main().now();
    auto readings = shakeReadings();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (!delegate_) return;
        readings[i].timestamp = now + double(i) * updateInterval_;
        delegate_->accelerometerDidAccelerate(*this, readings[i]);
    }
}

bool Accelerometer::isShake(const Acceleration& a) {
    return std::abs(a.x) > kShakeThreshold || std::abs(a.y) > kShakeThreshold ||
           std::abs(a.z) > kShakeThreshold;
}

void Accelerometer::resetForTesting() {
    delegate_ = nullptr;
    updateInterval_ = 0.1;
}

} // namespace device
