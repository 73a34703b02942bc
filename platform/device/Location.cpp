/*
 * Checks coordinates and measures the distance between two of them with the haversine formula, on
 * a sphere and in radians.
 */
#include "device/Location.h"

#include <cmath>

namespace device {

bool isValidCoordinate(const Coordinate2D& c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && c.latitude >= -90 && c.latitude <= 90 &&
           c.longitude >= -180 && c.longitude <= 180;
}

double distanceBetween(const Coordinate2D& a, const Coordinate2D& b) {
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = M_PI / 180;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    // Rounding can push h slightly above 1 for nearly opposite points, where asin would give NaN;
    // the cap prevents it.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace device
