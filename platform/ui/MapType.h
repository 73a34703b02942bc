#pragma once

namespace ui {

// What a map draws: the street plan or the satellite picture, each with or
// without the traffic on its main roads. The values are the map
// component's mode codes.
enum class MapType { Standard = 1, StandardTraffic = 2, Satellite = 4, SatelliteTraffic = 8 };

constexpr bool isSatellite(MapType t) {
    return t == MapType::Satellite || t == MapType::SatelliteTraffic;
}
constexpr bool showsTraffic(MapType t) {
    return t == MapType::StandardTraffic || t == MapType::SatelliteTraffic;
}

} // namespace ui
