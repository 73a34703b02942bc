#pragma once

#include <optional>
#include <string>

#include "device/Location.h"

// A geocoding answer: the place name asked for and its position, if the
// geocoder knew it.
struct GeocodingData {
    std::string region;
    std::optional<device::Location> location;
};
