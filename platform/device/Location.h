#pragma once

namespace device {

// A place on the earth in degrees (WGS-84 as the device reports it).
struct Coordinate2D {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Coordinate2D&) const = default;
};

// Degrees in range: latitude -90 to 90, longitude -180 to 180.
bool isValidCoordinate(const Coordinate2D& coordinate);

// One position fix.
struct Location {
    Coordinate2D coordinate;
    // Radius of uncertainty in metres.
    double horizontalAccuracy = 0;
    // Run-loop time of the fix.
    double timestamp = 0;
};

// Great-circle distance in metres (mean earth radius).
double distanceBetween(const Coordinate2D& a, const Coordinate2D& b);

} // namespace device
