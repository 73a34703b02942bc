#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/Location.h"
#include "foundation/Value.h"

// One area of the nationwide office count. Its coordinate comes from the
// geocoding of its name.
class LBSNationwide {
public:
    LBSNationwide() = default;
    explicit LBSNationwide(const foundation::Value& area);

    std::string areaName;            // "area_name"
    std::string areaId;              // "area_id"
    std::uint32_t poiSize = 0;       // "poi_size": offices in the area
    device::Coordinate2D coordinate; // from geocoding
    bool isRequestedCoordinate = false;

    // Takes the coordinate from an area dictionary's "location" ("lat",
    // "lng").
    void setLocationWithDataModel(const foundation::Value& area);
};

// What the nationwide model hands its responders.
using LBSNationwideList = std::vector<std::shared_ptr<LBSNationwide>>;
