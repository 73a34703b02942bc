#pragma once

#include <string>

#include "device/Location.h"
#include "gfx/Geometry.h"

namespace ui {

// The map's plane: the Web-Mercator projection of the earth onto a square
// of kTileSize * 2^zoom points, x growing east from longitude -180 and y
// growing south from latitude +85.05.
class MapProjection {
public:
    static constexpr double kTileSize = 256;
    static constexpr double kMaxLatitude = 85.05112878;
    static constexpr double kEarthRadius = 6378137;

    // Side of the whole plane at a zoom level, in points.
    static double worldSize(double zoom);
    // The point of a coordinate on the plane (latitudes beyond the plane's
    // edge are held at the edge).
    static gfx::Point project(const device::Coordinate2D& coordinate, double zoom);
    static device::Coordinate2D unproject(gfx::Point point, double zoom);
    // Metres on the ground that one point covers at a latitude.
    static double metersPerPoint(double latitude, double zoom);

    // A scale bar no wider than maxWidth points: a round length (1, 2 or 5
    // times a power of ten metres), its width in points and its label
    // ("500米", "2公里").
    struct ScaleBar {
        double meters = 0;
        double width = 0;
        std::string label;
    };
    static ScaleBar scaleBar(double metersPerPoint, double maxWidth);
};

} // namespace ui
