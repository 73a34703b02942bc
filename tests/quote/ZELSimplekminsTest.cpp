// The mini chart's points read back as they were put in, however they are
// held: an answer's points (time and price at one scale), prices past 32
// bits after narrow ones, times after times of 0, and points that differ
// in more than time and price.
#include "quote/ZELSimplekmins.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void expectSame(const ZELSimplekmin& a, const ZELSimplekmin& b) {
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.priceValue, b.priceValue);
    EXPECT_EQ(a.avgPriceValue, b.avgPriceValue);
    EXPECT_EQ(a.magnification, b.magnification);
    EXPECT_EQ(a.closeValue, b.closeValue);
}

TEST(ZELSimplekminsTest, PointsReadBackAsPutIn) {
    const std::int64_t wide = std::int64_t(1) << 40;
    struct Case {
        const char* name;
        std::vector<ZELSimplekmin> points;
    };
    const Case cases[] = {
        {"one scale", {{930, 1000, 1000, 1000, 990}, {931, -5, -5, 1000, 990}, {932, 2147483647, 2147483647, 1000, 990}}},
        {"a price past 32 bits first", {{930, wide, wide, 1000, 990}, {931, 7, 7, 1000, 990}}},
        {"a price past 32 bits later", {{930, 7, 7, 1000, 990}, {931, -wide, -wide, 1000, 990}, {932, 8, 8, 1000, 990}}},
        {"times of 0, then one", {{0, 7, 7, 1000, 990}, {0, 8, 8, 1000, 990}, {931, wide, wide, 1000, 990}}},
        {"an average of its own", {{930, 7, 7, 1000, 990}, {931, 8, 9, 1000, 990}, {932, 10, 10, 1000, 990}}},
        {"another scale", {{930, 7, 7, 1000, 990}, {931, wide, wide, 1000, 990}, {932, 8, 8, 100, 99}}},
        {"another close", {{930, 7, 7, 1000, 990}, {931, 8, 8, 1000, 991}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZELSimplekmins list;
        for (const ZELSimplekmin& p : c.points)
            list.push_back(p);
        ASSERT_EQ(list.size(), c.points.size());
        std::size_t i = 0;
        for (const ZELSimplekmin& p : list) {
            expectSame(p, c.points[i]);
            EXPECT_EQ(list.priceValue(i), c.points[i].priceValue);
            EXPECT_EQ(list.avgPriceValue(i), c.points[i].avgPriceValue);
            ++i;
        }
        expectSame(list.back(), c.points.back());
        list.clear();
        EXPECT_TRUE(list.empty());
        list.push_back(c.points.front());
        expectSame(list.front(), c.points.front());
    }
}

// An answer's points at the scale set, then another scale: the points
// before keep theirs.
TEST(ZELSimplekminsTest, AppendedPointsTakeTheScaleSet) {
    ZELSimplekmins list;
    list.setScale(1000, 10500);
    list.append(931, 10550);
    list.append(932, -(std::int64_t(1) << 33));
    list.setScale(100, 1050);
    list.append(933, 1055);
    ASSERT_EQ(list.size(), 3u);
    expectSame(list[0], {931, 10550, 10550, 1000, 10500});
    expectSame(list[1], {932, -(std::int64_t(1) << 33), -(std::int64_t(1) << 33), 1000, 10500});
    expectSame(list[2], {933, 1055, 1055, 100, 1050});
}

} // namespace
