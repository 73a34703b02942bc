/*
 * Fills an area in two separate steps: the constructor reads name, id and count, and
 * setLocationWithDataModel reads the coordinate.
 */
#include "locator/LBSNationwide.h"

#include <algorithm>

#include "locator/LBSStockExchange.h"

LBSNationwide::LBSNationwide(const foundation::Value& area) {
    areaName = LBSTextOf(area, "area_name");
    areaId = LBSTextOf(area, "area_id");
    // Clamped before the cast, as -1 would become 4294967295.
    poiSize = static_cast<std::uint32_t>(std::max(0, LBSIntOf(area, "poi_size")));
}

void LBSNationwide::setLocationWithDataModel(const foundation::Value& area) {
    const foundation::Value& location = area["location"];
    coordinate = {LBSDoubleOf(location, "lat"), LBSDoubleOf(location, "lng")};
}
