// The list style's value columns at the right edge of the screen: nothing
// drawn on the first screen is cut, and the change badge keeps clear of the
// values on its left.
#include <gtest/gtest.h>

#include <cmath>

#include "MarketTestSupport.h"
#include "kit/ZELTCRS.h"
#include "market/kpGridColumnLayout.h"
#include "quote/ZELStock.h"
#include "shell/DrawingFunctions.h"

namespace {

struct Column {
    std::string id;
    std::string title;
    std::string value;
};

std::vector<std::shared_ptr<ZELStock>> rows(const std::vector<Column>& columns) {
    auto stock = std::make_shared<ZELStock>();
    stock->fields.emplace();
    stock->fieldDes.emplace();
    stock->fields->push_back({"code", std::string("600000"), false, 1});
    stock->fields->push_back({"name", std::string("浦发银行"), false, 2});
    stock->fieldDes->push_back(TCRSField::TCRSFieldWithName("code", "代码", 0));
    stock->fieldDes->push_back(TCRSField::TCRSFieldWithName("name", "名称", 0));
    for (const auto& c : columns) {
        stock->fields->push_back({c.id, c.value, true, 5});
        stock->fieldDes->push_back(TCRSField::TCRSFieldWithName(c.id, c.title, 0));
    }
    return {stock};
}

std::vector<std::shared_ptr<TCRSField>> descriptors(const std::vector<std::shared_ptr<ZELStock>>& rows) {
    return *rows.front()->fieldDes;
}

// What column c draws, as x from the value area's left: its value right-
// aligned at its end, a badge behind the change percentage.
struct Span {
    double left, right;
};
Span drawn(const kpGridColumnLayout& layout, std::int32_t c) {
    const double end = layout.columnsWidth(c + 1);
    const double width = layout.fieldsWidths[std::size_t(c)];
    if (c != layout.badgeColumn) return {end - width, end};
    const double badge = kpGridColumnLayout::badgeTextWidth();
    return {end - badge, end + layout.overhang(c)};
}

} // namespace

TEST(GridColumnLayoutTest, NoColumnIsCutAtTheRightEdgeAndTheBadgeKeepsClear) {
    markettest::PhoneWindow phone;
    const std::vector<Column> wide = {
        {"zjcj", "最新", "25.71"},     {"zhd", "涨跌", "0.66"},      {"zdf", "涨幅%", "2.63%"},
        {"cjsl", "成交量", "3.02万"},  {"cjje", "成交额", "7503.01"}, {"hsl", "换手率", "1.25%"},
        {"zgcj", "最高", "26.10"},     {"zdcj", "最低", "25.02"},     {"jrkp", "今开", "25.10"},
        {"zrsp", "昨收", "25.05"},     {"syl", "市盈率", "18.2"},     {"lb", "量比", "1.10"},
    };
    // The change badge at each place a list may have it, for names of each
    // width the name column may take.
    for (std::size_t at = 0; at < 5; ++at) {
        auto columns = wide;
        std::swap(columns[2], columns[at]);
        const auto list = rows(columns);
        for (std::int32_t available : {196, 213, 229, 237, 245}) {
            SCOPED_TRACE("badge column " + std::to_string(at) + ", room " + std::to_string(available));
            kpGridColumnLayout layout;
            layout.fieldsCount = std::int32_t(list.front()->fields->size());
            layout.fitValueColumns(list, descriptors(list), available);
            ASSERT_EQ(layout.badgeColumn, std::int32_t(at));
            const std::int32_t count = std::int32_t(columns.size());
            int shown = 0;
            for (std::int32_t c = 0; c < count; ++c) {
                const Span s = drawn(layout, c);
                EXPECT_TRUE(s.right <= available || s.left >= available)
                    << "column " << c << " drawn from " << s.left << " to " << s.right;
                if (s.right <= available) ++shown;
                if (c == layout.badgeColumn && c > 0) {
                    EXPECT_GE(s.left, layout.columnsWidth(c)) << "the badge reaches the column on its left";
                }
            }
            EXPECT_GE(shown, 2);
            // The columns shown fill the screen to the edge.
            const Span last = drawn(layout, shown - 1);
            EXPECT_GT(last.right, available - 1 - kpGridColumnLayout::kBadgeTail);
        }
    }
}
