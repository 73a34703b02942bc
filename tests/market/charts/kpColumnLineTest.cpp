// A chart line handed on with a few points per pixel column paints what the
// whole line paints, pixel for pixel, whatever its shape; a line of millions
// of points reaches the path with a few per column, and none past the edge.
#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "market/charts/kpChartStroke.h"
#include "market/charts/kpColumnLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Point {
    std::int32_t x, y;
};

// What a line of the points paints on a w x h surface, white on black,
// through the column line or stroked whole.
std::shared_ptr<gfx::Surface> painted(const std::vector<Point>& points, int w, int h, double scale, bool smooth,
                                      bool columns) {
    auto surface = std::make_shared<gfx::Surface>(gfx::Size{double(w), double(h)}, scale);
    gfx::Context ctx(*surface);
    ctx.setFillColor(gfx::Color::black());
    ctx.fillRect({0, 0, double(w), double(h)});
    ctx.setLineWidth(1);
    kpChartStroke stroke(ctx, smooth);
    if (columns) {
        kpColumnLine line(stroke, w + 2);
        for (const Point& p : points)
            if (!line.lineTo(p.x, p.y)) break;
    } else {
        for (const Point& p : points)
            stroke.lineTo(p.x, p.y);
    }
    stroke.stroke(gfx::Color::whiteColor());
    return surface;
}

int differingPixels(const gfx::Surface& a, const gfx::Surface& b) {
    int differing = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const gfx::Color p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++differing;
        }
    return differing;
}

// `count` points spread over `width` columns from x0 (as a chart's slots
// are), their y made by `y`.
std::vector<Point> spread(int count, int x0, int width, int slots, const std::function<std::int32_t(int)>& y) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back({std::int32_t(x0 + std::int64_t(width) * i / slots), y(i)});
    return points;
}

TEST(kpColumnLineTest, PaintsWhatTheWholeLinePaints) {
    std::mt19937 random(137);
    auto walk = [&random](int from, int low, int high) {
        auto y = std::make_shared<int>(from);
        return [&random, y, low, high](int) {
            *y = std::clamp(*y + int(random() % 7) - 3, low, high);
            return *y;
        };
    };
    auto noise = [&random](int low, int high) { return [&random, low, high](int) { return low + int(random() % (high - low + 1)); }; };
    struct Case {
        const char* name;
        int w, h;
        std::vector<Point> points;
    };
    const Case cases[] = {
        // A mini chart of a day (240 minutes over 76 columns) and an
        // intraday chart of a day (240 minutes over 258).
        {"mini chart of 240 points", 80, 46, spread(240, 3, 76, 241, walk(20, 3, 44))},
        {"intraday day of 240 minutes", 320, 160, spread(240, 60, 258, 241, walk(80, 2, 150))},
        {"20,000 points of a walk", 320, 160, spread(20000, 60, 258, 20001, walk(80, 2, 150))},
        {"20,000 points of noise", 320, 160, spread(20000, 60, 258, 20001, noise(2, 150))},
        {"flat runs and steps", 320, 160,
         spread(5000, 60, 258, 5001, [](int i) { return 40 + 30 * ((i / 97) % 3) + (i % 13 == 0 ? 5 : 0); })},
        {"a zig-zag of two values", 80, 46, spread(3000, 3, 76, 3001, [](int i) { return i % 2 ? 5 : 40; })},
        // Slots past the right edge: the line leaves the box and goes on.
        {"points far past the edge", 80, 46, spread(30000, 3, 76, 241, noise(3, 44))},
    };
    for (const Case& c : cases) {
        for (double scale : {1.0, 2.0})
            for (bool smooth : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (smooth ? ", smooth" : ", crisp") + ", scale " +
                             std::to_string(int(scale)));
                auto whole = painted(c.points, c.w, c.h, scale, smooth, false);
                auto columns = painted(c.points, c.w, c.h, scale, smooth, true);
                EXPECT_EQ(differingPixels(*whole, *columns), 0);
            }
    }
}

TEST(kpColumnLineTest, AFewPointsPerColumnAndNonePastTheEdge) {
    gfx::Surface surface(gfx::Size{80, 46}, 1);
    gfx::Context ctx(surface);
    struct Case {
        int count, slots;
    };
    // Three million points in the box; as many again spread far past it.
    for (const Case c : {Case{3000000, 3000001}, Case{3000000, 241}}) {
        kpChartStroke stroke(ctx, true);
        {
            kpColumnLine line(stroke, 82);
            for (int i = 0; i < c.count; ++i)
                if (!line.lineTo(std::int32_t(3 + std::int64_t(76) * i / c.slots), 3 + (i * 37) % 41)) break;
        }
        // At most five a column, up to the first column past the edge.
        EXPECT_GT(stroke.points(), 76u);
        EXPECT_LE(stroke.points(), 5u * 81);
    }
}

} // namespace
