#pragma once

#include "gfx/Geometry.h"
#include "ui/MapType.h"

namespace gfx {
class Context;
}

namespace ui {

// The ground a map draws under its marks. No map tiles can be fetched here,
// so the ground is generated: a plan of blocks, parks, water and roads (or,
// for the satellite modes, fields, woods and built-up land with faint
// roads) laid out by a hash of each block's place on the plane, so that it
// stays put while the map pans and differs from one zoom level to the next.
// The traffic modes colour the main roads green, amber or red.
class MapBackground {
public:
    // Block and main-road spacing on the plane at a whole zoom level.
    static constexpr double kBlock = 64;
    static constexpr int kBlocksPerMainRoad = 4;

    // Draws into bounds, whose middle shows the plane point centerWorld of
    // the (fractional) zoom level.
    static void draw(gfx::Context& context, const gfx::Rect& bounds, gfx::Point centerWorld, double zoom,
                     MapType type);
};

} // namespace ui
