/*
 * Writes a coordinate as text: 31.2 and 121.5 give "31.200000,121.500000".
 */
#include "locator/LocationString.h"

#include "foundation/Format.h"

std::string locationToString(const device::Coordinate2D& coordinate) {
    return foundation::format("%f,%f", coordinate.latitude, coordinate.longitude);
}
