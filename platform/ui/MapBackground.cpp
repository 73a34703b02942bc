/*
 * Paints a made-up map ground from arithmetic alone, keeping no state between calls. The draw
 * entry point turns the centre and fractional zoom into a Window, which maps plane points to view
 * points and bounds the range of blocks to visit. The plan or satellite painter then fills the
 * cells, picking each look from a hash of the cell's indices and whole zoom level, and strokes
 * roads along the block edges. Traffic goes on last, over the finished main roads.
 */
#include "ui/MapBackground.h"

#include <cmath>
#include <cstdint>

#include "gfx/Context.h"

namespace ui {

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Unsigned overflow wraps
// by definition, and the steps can all be undone, so distinct inputs stay distinct. Changing a
// constant would lay out the whole ground anew.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The zoom goes into the top byte, so the same indices give another pattern at another level. A
// salt yields a separate series for the same cell, which keeps one use of the hash from echoing
// another.
std::uint64_t hashCell(std::int64_t i, std::int64_t j, int zoom, std::uint64_t salt = 0) {
    return mix(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
               mix(static_cast<std::uint64_t>(j) ^ (static_cast<std::uint64_t>(zoom) << 56) ^ salt));
}

// The plane at a whole zoom level seen through the view: plane point to view
// point, and the range of blocks in sight.
struct Window {
    gfx::Point centerWorld; // at the whole zoom level
    gfx::Point mid;         // the view's middle
    double scale = 1;       // view points per plane point
    std::int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;

    double x(double wx) const { return (wx - centerWorld.x) * scale + mid.x; }
    double y(double wy) const { return (wy - centerWorld.y) * scale + mid.y; }
    gfx::Rect cell(std::int64_t i, std::int64_t j, double block) const {
        const double left = x(double(i) * block), top = y(double(j) * block);
        return {left, top, x(double(i + 1) * block) - left, y(double(j + 1) * block) - top};
    }
};

Window lookThrough(const gfx::Rect& bounds, gfx::Point centerWorld, double zoom, double block) {
    Window w;
    const double whole = std::floor(zoom);
    // The ground is laid out at the whole level and stretched to the fractional one. At zoom 14.5
    // the scale is 2^0.5, about 1.41, so a 64-point block shows about 90.5 points wide. The centre
    // arrives at the fractional zoom and is divided by the scale to match.
    w.scale = std::exp2(zoom - whole);
    w.centerWorld = {centerWorld.x / w.scale, centerWorld.y / w.scale};
    w.mid = {bounds.midX(), bounds.midY()};
    const double halfW = bounds.width() / 2 / w.scale, halfH = bounds.height() / 2 / w.scale;
    // One spare block on each side covers roads and edges that straddle the border. With scale 1,
    // a centre at x = 1000 and a view 320 wide, the edges 840 and 1160 give 13.125 and 18.125
    // blocks, so i runs from 12 to 20.
    w.i0 = static_cast<std::int64_t>(std::floor((w.centerWorld.x - halfW) / block)) - 1;
    w.i1 = static_cast<std::int64_t>(std::ceil((w.centerWorld.x + halfW) / block)) + 1;
    w.j0 = static_cast<std::int64_t>(std::floor((w.centerWorld.y - halfH) / block)) - 1;
    w.j1 = static_cast<std::int64_t>(std::ceil((w.centerWorld.y + halfH) / block)) + 1;
    return w;
}

// Comparing the remainder with zero also works for negative lines, where % gives zero or a
// negative number: -4 is a main road, -3 is not.
bool isMain(std::int64_t line) {
    return line % MapBackground::kBlocksPerMainRoad == 0;
}

// Road lines along block edges: vertical at x = i * block, horizontal at
// y = j * block, the main roads or the side roads.
void strokeRoads(gfx::Context& ctx, const Window& w, double block, bool main, double width, gfx::Color color) {
    ctx.setStrokeColor(color);
    // Widths are in plane points and grow with the scale, so roads keep their proportion to the
    // blocks between whole levels.
    ctx.setLineWidth(width * w.scale);
    ctx.beginPath();
    for (std::int64_t i = w.i0; i <= w.i1; ++i) {
        if (isMain(i) != main) continue;
        ctx.moveTo(w.x(double(i) * block), w.y(double(w.j0) * block));
        ctx.addLineTo(w.x(double(i) * block), w.y(double(w.j1 + 1) * block));
    }
    for (std::int64_t j = w.j0; j <= w.j1; ++j) {
        if (isMain(j) != main) continue;
        ctx.moveTo(w.x(double(w.i0) * block), w.y(double(j) * block));
        ctx.addLineTo(w.x(double(w.i1 + 1) * block), w.y(double(j) * block));
    }
    ctx.strokePath();
}

// Traffic on the main roads, one colour per block-long stretch.
void drawTraffic(gfx::Context& ctx, const Window& w, double block, int zoom) {
    const gfx::Color colours[] = {gfx::Color::hex(0x3CB371), gfx::Color::hex(0xF0A830),
                                  gfx::Color::hex(0xD9453B)};
    ctx.setLineWidth(3.5 * w.scale);
    ctx.setLineCap(gfx::LineCap::Butt);
    auto colourOf = [&](std::int64_t a, std::int64_t b, std::uint64_t salt) {
        // Of 20 outcomes, 0 to 11 give green, 12 to 16 amber and 17 to 19 red: 60, 25 and 15
        // percent. The salt separates the vertical stretch from the horizontal one that starts at
        // the same corner.
        const auto h = hashCell(a, b, zoom, salt) % 20;
        return colours[h < 12 ? 0 : h < 17 ? 1 : 2];
    };
    for (std::int64_t i = w.i0; i <= w.i1; ++i) {
        if (!isMain(i)) continue;
        for (std::int64_t j = w.j0; j <= w.j1; ++j) {
            ctx.setStrokeColor(colourOf(i, j, 0x7A));
            // Each stretch stops one point short at both ends, which with butt caps leaves a
            // two-point gap between neighbouring colours.
            ctx.strokeLine({w.x(double(i) * block), w.y(double(j) * block) + 1},
                           {w.x(double(i) * block), w.y(double(j + 1) * block) - 1});
        }
    }
    for (std::int64_t j = w.j0; j <= w.j1; ++j) {
        if (!isMain(j)) continue;
        for (std::int64_t i = w.i0; i <= w.i1; ++i) {
            ctx.setStrokeColor(colourOf(i, j, 0x3C));
            ctx.strokeLine({w.x(double(i) * block) + 1, w.y(double(j) * block)},
                           {w.x(double(i + 1) * block) - 1, w.y(double(j) * block)});
        }
    }
}

void drawPlan(gfx::Context& ctx, const Window& w, int zoom) {
    const double block = MapBackground::kBlock;
    for (std::int64_t i = w.i0; i <= w.i1; ++i) {
        for (std::int64_t j = w.j0; j <= w.j1; ++j) {
            const auto h = hashCell(i, j, zoom);
            const gfx::Rect cell = w.cell(i, j, block);
            // Of 16 kinds, 0 and 1 become green, 2 becomes water and the other 13 hold buildings.
            // Being a function of the indices, the choice survives panning and redrawing.
            const int kind = int(h % 16);
            if (kind < 2) {
                ctx.setFillColor(gfx::Color::hex(0xCFE6C2));
                ctx.fillRect(cell);
            } else if (kind == 2) {
                ctx.setFillColor(gfx::Color::hex(0xB4D5E8));
                ctx.fillRect(cell);
            } else {
                // Buildings inside the block.
                ctx.setFillColor(gfx::Color::hex(0xE6E1D6));
                // The padding exceeds half the widest road (5 plane points), so buildings stay
                // clear of the roads stroked along the block's edges.
                const double pad = 9 * w.scale;
                const gfx::Rect inner = cell.insetBy(pad, pad);
                // The dividing line lies between 0.35 and 0.64 of the way across. The two
                // buildings each give up 2 points there, which leaves a 4-point alley.
                const double split = 0.35 + double((h >> 8) % 30) / 100;
                if ((h >> 16) & 1) {
                    ctx.fillRect({inner.x(), inner.y(), inner.width() * split - 2, inner.height()});
                    ctx.fillRect({inner.x() + inner.width() * split + 2, inner.y(),
                                  inner.width() * (1 - split) - 2, inner.height()});
                } else {
                    ctx.fillRect({inner.x(), inner.y(), inner.width(), inner.height() * split - 2});
                    ctx.fillRect({inner.x(), inner.y() + inner.height() * split + 2, inner.width(),
                                  inner.height() * (1 - split) - 2});
                }
            }
        }
    }
    ctx.setLineCap(gfx::LineCap::Square);
    // Each kind of road is stroked twice: a wider edge colour, then a narrower surface that leaves
    // one plane point of edge on either side. Main roads follow the side roads so that they run
    // unbroken over the crossings.
    strokeRoads(ctx, w, block, false, 6, gfx::Color::hex(0xDCD5C8));
    strokeRoads(ctx, w, block, false, 4, gfx::Color::whiteColor());
    strokeRoads(ctx, w, block, true, 10, gfx::Color::hex(0xE3B75A));
    strokeRoads(ctx, w, block, true, 8, gfx::Color::hex(0xFCE39B));
}

void drawSatellite(gfx::Context& ctx, const Window& w, int zoom) {
    const gfx::Color ground[] = {gfx::Color::hex(0x4A5A3C), gfx::Color::hex(0x56633F), gfx::Color::hex(0x3E5034),
                                 gfx::Color::hex(0x6A6A55), gfx::Color::hex(0x7A776A), gfx::Color::hex(0x5B5F4B)};
    const double block = MapBackground::kBlock;
    const double patch = block / 2;
    // Patches are half a block wide, so the indices double; the extra 1 takes in the second half
    // of the last block. Blocks 3 to 5 become patches 6 to 11.
    for (std::int64_t i = w.i0 * 2; i <= w.i1 * 2 + 1; ++i) {
        for (std::int64_t j = w.j0 * 2; j <= w.j1 * 2 + 1; ++j) {
            const auto h = hashCell(i, j, zoom, 0x5A7);
            ctx.setFillColor(ground[h % 6]);
            ctx.fillRect(w.cell(i, j, patch));
        }
    }
    ctx.setLineCap(gfx::LineCap::Butt);
    strokeRoads(ctx, w, block, false, 1.5, gfx::Color::hex(0x8A887A).withAlpha(0.7));
    strokeRoads(ctx, w, block, true, 4, gfx::Color::hex(0xB5B2A2).withAlpha(0.85));
}

} // namespace

void MapBackground::draw(gfx::Context& ctx, const gfx::Rect& bounds, gfx::Point centerWorld, double zoom,
                         MapType type) {
    const int whole = static_cast<int>(std::floor(zoom));
    const Window w = lookThrough(bounds, centerWorld, zoom, kBlock);
    // The spare blocks reach past the bounds, hence the clip, and the saved state keeps that clip
    // and the line settings from leaking into the caller's drawing.
    ctx.saveGState();
    ctx.clipToRect(bounds);
    ctx.setFillColor(isSatellite(type) ? gfx::Color::hex(0x445238) : gfx::Color::hex(0xF3F0E8));
    ctx.fillRect(bounds);
    if (isSatellite(type))
        drawSatellite(ctx, w, whole);
    else
        drawPlan(ctx, w, whole);
    if (showsTraffic(type)) drawTraffic(ctx, w, kBlock, whole);
    ctx.restoreGState();
}

} // namespace ui
