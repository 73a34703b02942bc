// A section's row tops kept as one height while the rows are alike: every
// top reads as the sum of the heights before it, to the last bit, however
// the heights run.
#include "ui/TableRowTops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(TableRowTops, EveryTopIsTheSumOfTheHeightsBefore) {
    struct Case {
        const char* name;
        double top;
        std::vector<double> heights;
    };
    std::vector<Case> cases = {
        {"no rows", 26, {}},
        {"rows alike", 26, std::vector<double>(1000, 44)},
        {"one differs midway", 0, {44, 44, 44, 60, 44, 44}},
        {"the first differs", 0, {60, 44, 44, 44}},
        {"the last differs", 3, {44, 44, 44, 0}},
        // Tenths add up to other sums than their multiples do.
        {"tenths", 0.1, std::vector<double>(50, 0.1)},
        {"thirds", 1.0 / 3, std::vector<double>(50, 1.0 / 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TableRowTops tops;
        tops.start(c.top, c.heights.size());
        std::vector<double> sums = {c.top};
        double y = c.top;
        for (double h : c.heights) {
            y += h;
            tops.add(h, y);
            sums.push_back(y);
        }
        ASSERT_EQ(tops.size(), sums.size());
        for (std::size_t i = 0; i < sums.size(); ++i)
            ASSERT_EQ(tops[i], sums[i]) << i;
        EXPECT_EQ(tops.front(), sums.front());
        EXPECT_EQ(tops.back(), sums.back());
        // Found by position as the sums are.
        for (double at : {c.top - 1, c.top, c.top + 0.05, (c.top + y) / 2, y - 0.01, y, y + 1}) {
            EXPECT_EQ(std::upper_bound(tops.begin(), tops.end(), at) - tops.begin(),
                      std::upper_bound(sums.begin(), sums.end(), at) - sums.begin())
                << at;
        }
    }
}

// Built again after a list that differed, a list of rows alike is read as
// its own sums.
TEST(TableRowTops, StartingOverForgetsTheListBefore) {
    ui::TableRowTops tops;
    tops.start(0, 3);
    tops.add(10, 10);
    tops.add(20, 30);
    tops.add(10, 40);
    tops.start(5, 2);
    tops.add(7, 12);
    tops.add(7, 19);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0], 5);
    EXPECT_EQ(tops[1], 12);
    EXPECT_EQ(tops[2], 19);
}

} // namespace
