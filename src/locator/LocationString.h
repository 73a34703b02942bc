#pragma once

#include <string>

#include "device/Location.h"

// A coordinate as query text: "%f,%f", latitude first (six decimals each).
std::string locationToString(const device::Coordinate2D& coordinate);
