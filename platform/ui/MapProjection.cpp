/*
 * Converts between coordinates, points on the square map plane and ground distances, as pure
 * functions without state. Projecting and unprojecting are inverses at the same zoom level, within
 * the latitude limits.
 */
#include "ui/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kRad = M_PI / 180;
}

double MapProjection::worldSize(double zoom) {
    // Doubles with each level: 256 points at zoom 0, 1024 at zoom 2.
    return kTileSize * std::exp2(zoom);
}

gfx::Point MapProjection::project(const device::Coordinate2D& c, double zoom) {
    const double size = worldSize(zoom);
    // Held short of the poles, where the tangent and 1 / cos grow without bound.
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * kRad;
    // Longitude is not wrapped: 0 maps to the middle, while 190 lands beyond the right edge.
    const double x = (c.longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * size;
    return {x, y};
}

device::Coordinate2D MapProjection::unproject(gfx::Point p, double zoom) {
    const double size = worldSize(zoom);
    const double lon = p.x / size * 360 - 180;
    const double n = M_PI * (1 - 2 * p.y / size);
    const double lat = std::atan(std::sinh(n)) / kRad;
    return {lat, lon};
}

double MapProjection::metersPerPoint(double latitude, double zoom) {
    return std::cos(std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kRad) * 2 * M_PI * kEarthRadius /
           worldSize(zoom);
}

MapProjection::ScaleBar MapProjection::scaleBar(double metersPerPoint, double maxWidth) {
    ScaleBar bar;
    // Written as negated comparisons so that NaN is turned away along with zero and negatives.
    if (!(metersPerPoint > 0) || !(maxWidth > 0)) return bar;
    const double most = metersPerPoint * maxWidth;
    double unit = std::pow(10.0, std::floor(std::log10(most)));
    double meters = unit;
    // At 3 metres per point and 80 points, most is 240 and unit 100; 500 is too long, 200 fits,
    // and the bar becomes 66.7 points wide.
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * unit <= most) {
            meters = step * unit;
            break;
        }
    }
    bar.meters = meters;
    bar.width = meters / metersPerPoint;
    const long long whole = std::llround(meters);
    bar.label = whole >= 1000 ? std::to_string(whole / 1000) + "公里" : std::to_string(std::max(1LL, whole)) + "米";
    return bar;
}

} // namespace ui
