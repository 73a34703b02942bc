// The chart base: price, volume and slot mappings at their edges, and the
// header record made from a quote row.
#include <gtest/gtest.h>

#include "market/charts/kpPicView.h"
#include "quote/ZELStock.h"

namespace {

TEST(kpPicViewTest, PriceAndVolumeToYClampToTheirAreas) {
    kpPicView view(gfx::Rect{0, 0, 320, 200});
    // Levels run from highest to lowest: the first maps to topP and the last to bottomP. 1050 is
    // halfway, so it lands at 2 + 98 / 2 = 51, and prices beyond either end stop at that edge.
    view.axePrice = {1100, 1075, 1050, 1025, 1000};
    view.topP = 2;
    view.bottomP = 100;
    EXPECT_EQ(view.price2Y(1100), 2);
    EXPECT_EQ(view.price2Y(1050), 51);
    EXPECT_EQ(view.price2Y(1000), 100);
    EXPECT_EQ(view.price2Y(1200), 2);
    EXPECT_EQ(view.price2Y(900), 100);

    // These volumes exceed 32 bits, so the mapping must stay in 64-bit or floating-point
    // arithmetic.
    view.auxVolume = {4000000000000, 2000000000000, 0};
    view.topV = 110;
    view.bottomV = 190;
    EXPECT_EQ(view.volumn2Y(4000000000000), 110);
    EXPECT_EQ(view.volumn2Y(2000000000000), 150);
    EXPECT_EQ(view.volumn2Y(0), 190);
    EXPECT_EQ(view.volumn2Y(9000000000000), 110);

    // Levels not set yet: no division by zero.
    view.axePrice = {};
    view.auxVolume = {};
    // With no levels, both mappings fall back to the bottom of their area.
    EXPECT_EQ(view.price2Y(5), 100);
    EXPECT_EQ(view.volumn2Y(5), 190);
}

TEST(kpPicViewTest, SlotsAtTheEdgesOfThePlot) {
    kpPicView view(gfx::Rect{0, 0, 320, 200});
    view.left = 60;
    view.right = 300;
    view.pages = 241; // an A-share minute chart
    EXPECT_EQ(view.x2Pos(60), 0);
    // The right edge gives pages itself, one past the last zero-based slot, so a caller must check
    // the range before indexing data with it.
    EXPECT_EQ(view.x2Pos(300), 241);
    EXPECT_EQ(view.dataArrayIndex2Pos(0), 60);
    EXPECT_EQ(view.dataArrayIndex2Pos(241), 300);
    view.pages = 331; // Hong Kong: the lunch break after 150 minutes
    // 60 + 240 * 150 / 331 is about 168.76, and the fraction is dropped.
    EXPECT_EQ(view.dataArrayIndex2Pos(150), 168);

    view.right = 60; // no width
    // With left equal to right, both mappings return half of pages, 331 / 2 = 165 rounded down.
    EXPECT_EQ(view.x2Pos(100), 165);
    EXPECT_EQ(view.dataArrayIndex2Pos(3), 165);
}

ZELStock quoteRow(std::vector<std::pair<const char*, const char*>> fields) {
    ZELStock row;
    // The list must exist before push_back can reach it through the arrow.
    row.fields.emplace();
    for (auto [name, value] : fields)
        row.fields->push_back(ZELField{name, std::string(value)});
    return row;
}

TEST(kpPicViewTest, HeaderOfAQuoteRow) {
    const ZELStock row = quoteRow({{"zjcj", "10.05"}, {"zrsp", "9.80"}, {"zgcj", "10.10"},
                                   {"zdcj", "9.75"}, {"exchid", "3"}, {"precision", "2"}});
    auto info = kpLineGoodsInfo::initWithObject(&row);
    // A fatal check, because the lines below dereference info.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->magnification(), 1000);
    EXPECT_EQ(info->precision(), 2);
    // Prices are integers scaled by the magnification: 10.05 * 1000 = 10050.
    EXPECT_EQ(info->price(), 10050);
    EXPECT_EQ(info->close(), 9800);
    EXPECT_EQ(info->high(), 10100);
    EXPECT_EQ(info->low(), 9750);
    EXPECT_TRUE(info->IsHK());
    EXPECT_FALSE(info->IsZS());

    // The price is valid here, so the precision alone causes the rejection.
    for (const char* precision : {"0", "-1", "9"}) {
        const ZELStock bad = quoteRow({{"zjcj", "10.05"}, {"precision", precision}});
        EXPECT_FALSE(kpLineGoodsInfo::initWithObject(&bad)) << precision;
    }
    // A missing precision is refused too, not defaulted.
    const ZELStock none = quoteRow({{"zjcj", "10.05"}});
    EXPECT_FALSE(kpLineGoodsInfo::initWithObject(&none));
    EXPECT_FALSE(kpLineGoodsInfo::initWithObject(nullptr));
}

} // namespace
