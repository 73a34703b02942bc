// The mini intraday chart of the quote list: its scale, its slots, and how
// a row's points and prices are taken; the small K-line box.
#include "ChartTestSupport.h"
#include "../DrawnInk.h"
#include "../../quote/HeldBytes.h"

#include "market/charts/kpSimplePicCurView.h"
#include "market/charts/kpChartStroke.h"
#include "market/charts/kpSimplePicHisView.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELRequestsQuote.h"

#include <random>

namespace charttest {
namespace {

ZELStock rowWith(std::vector<std::pair<const char*, const char*>> fields, std::vector<std::int64_t> prices,
                 std::int64_t close = 10000) {
    ZELStock row;
    row.fields.emplace();
    for (auto [name, value] : fields)
        row.fields->push_back(ZELField{name, std::string(value)});
    row.simplekmins.emplace();
    for (std::int64_t p : prices)
        row.simplekmins->push_back(ZELSimplekmin{931, p, p, 1000, close});
    return row;
}

std::shared_ptr<kpSimplePicCurView> mini() {
    auto view = ui::View::create<kpSimplePicCurView>();
    view->setFrame({78, 5, 80, 46});
    return view;
}

TEST(kpSimplePicCurViewTest, ScaleIsSymmetricAboutThePreviousClose) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> fields;
        std::vector<std::int64_t> prices;
        std::array<std::int32_t, 5> scale;
    };
    const Case cases[] = {
        {{{"zrsp", "10.00"}, {"zgcj", "10.05"}, {"zdcj", "9.99"}}, {10010, 10040}, {10050, 10025, 10000, 9975, 9950}},
        {{{"zrsp", "10.00"}, {"zgcj", "10.00"}, {"zdcj", "10.00"}}, {10000}, {10020, 10010, 10000, 9990, 9980}},
        {{{"zrsp", "10.00"}, {"zgcj", "10.033"}, {"zdcj", "10.00"}}, {10000}, {10034, 10017, 10000, 9983, 9966}},
    };
    for (const Case& c : cases) {
        auto view = mini();
        const ZELStock row = rowWith(c.fields, c.prices);
        view->setKlnMinsResult(&row);
        view->calcMM();
        EXPECT_EQ(view->axePrice, c.scale);
    }
}

TEST(kpSimplePicCurViewTest, PointsOutsideTheScaleAndSlotsByMarket) {
    auto view = mini();
    const ZELStock row = rowWith({{"zrsp", "10.00"}, {"zgcj", "10.05"}, {"zdcj", "9.95"}, {"exchid", "3"}}, {10000});
    view->setKlnMinsResult(&row);
    view->calcMM();
    EXPECT_EQ(view->price2Y(20000), view->topP + 2);
    EXPECT_EQ(view->price2Y(1), view->bottomP);
    view->calcLineCount();
    EXPECT_EQ(view->pages, 331);
    view->setMarket(6);
    view->calcLineCount();
    EXPECT_EQ(view->pages, 301);
    EXPECT_EQ(view->pos2X(0), view->left + 1);
    EXPECT_EQ(view->pos2X(301), view->right + 1);
}

TEST(kpSimplePicCurViewTest, RowsWithAndWithoutPoints) {
    auto view = mini();
    // Without "zrsp" the last point's close stays the reference.
    const ZELStock noClose = rowWith({{"zgcj", "10.05"}}, {10000, 10010}, 9900);
    view->setKlnMinsResult(&noClose);
    EXPECT_EQ(view->close, 9900);
    ASSERT_TRUE(view->minArray());
    EXPECT_EQ(view->minArray()->size(), 2u);

    ZELStock empty = noClose;
    empty.simplekmins->clear();
    view->setKlnMinsResult(&empty); // an empty list changes nothing
    EXPECT_EQ(view->minArray()->size(), 2u);

    ZELStock none = noClose;
    none.simplekmins.reset();
    view->setKlnMinsResult(&none); // no points: the chart clears
    EXPECT_FALSE(view->minArray());
    view->setKlnMinsResult(&noClose);
    view->setKlnMinsResult(nullptr);
    EXPECT_FALSE(view->minArray());
}

// A row of a point per byte of a long answer: the chart keeps a copy of at
// most 8 bytes a point (the price and average as it draws them), the
// points before let go first.
TEST(kpSimplePicCurViewTest, HoldsEightBytesAPoint) {
    constexpr std::size_t kPoints = std::size_t(1) << 20;
    ZELStock row = rowWith({{"zrsp", "10.00"}}, {});
    row.simplekmins->reserve(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        const std::int64_t p = 9000 + std::int64_t(i % 2000);
        row.simplekmins->push_back(ZELSimplekmin{931, p, p, 1000, 10000});
    }
    auto view = mini();
    const std::size_t before = quotetest::heldBytes();
    view->setKlnMinsResult(&row);
    view->setKlnMinsResult(&row);
    EXPECT_LE(quotetest::heldBytes(), before + 8 * kPoints + (std::size_t(1) << 16));
    ASSERT_TRUE(view->minArray());
    ASSERT_EQ(view->minArray()->size(), kPoints);
    EXPECT_EQ(view->minArray()->back().ival_price, 9000 + std::int32_t((kPoints - 1) % 2000));
}

// The chart's points read back as they were put in, an average of their
// own or not.
TEST(kpSimplePicCurViewTest, PointsReadBackWithTheirAverages) {
    const std::vector<std::vector<kpSimpleMinute>> cases = {
        {{10, 10}, {-3, -3}, {2147483647, 2147483647}},
        {{10, 9}, {11, 11}},
        {{10, 10}, {11, 11}, {12, 5}, {13, 13}},
    };
    for (const auto& points : cases) {
        kpSimpleMinutes list;
        for (const kpSimpleMinute& p : points)
            list.push_back(p);
        ASSERT_EQ(list.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(list[i].ival_price, points[i].ival_price) << i;
            EXPECT_EQ(list[i].ival_average_price, points[i].ival_average_price) << i;
        }
        list.clear();
        list.push_back({4, 4});
        EXPECT_EQ(list.back().ival_average_price, 4);
    }
}

// What the mini chart drew when every point went into its line.
void drawEveryPoint(kpSimplePicCurView& view, gfx::Context& ctx) {
    kpDrawMiniChartGrid(ctx, view.bounds(), view.left, view.right, view.topP, view.bottomP);
    view.calcLineCount();
    view.calcMM();
    kpChartStroke line(ctx, true);
    const auto& points = *view.minArray();
    for (std::size_t i = 0; i < points.size(); ++i)
        line.lineTo(view.pos2X(std::int32_t(i)), view.price2Y(std::int32_t(points[i].ival_price)));
    ctx.setLineWidth(1);
    line.stroke(gfx::Color::whiteColor());
}

// However many points, the mini chart paints what it painted when every
// point was stroked: a day of 240 minutes, and thousands of points that run
// far past its last slot.
TEST(kpSimplePicCurViewTest, DrawsTheSamePixelsAsEveryPointStroked) {
    std::mt19937 random(209);
    for (int count : {240, 5000}) {
        SCOPED_TRACE(count);
        std::vector<std::int64_t> prices;
        std::int64_t price = 10000;
        for (int i = 0; i < count; ++i)
            prices.push_back(price = std::clamp<std::int64_t>(price + std::int64_t(random() % 9) - 4, 9950, 10050));
        auto view = mini();
        const ZELStock row = rowWith({{"zrsp", "10.00"}, {"zgcj", "10.05"}, {"zdcj", "9.95"}}, prices);
        view->setKlnMinsResult(&row);
        const double w = view->bounds().width(), h = view->bounds().height();
        auto drawn = markettest::drawnOn(w, h, [&](gfx::Context& ctx) { view->drawRect(ctx, view->bounds()); });
        auto whole = markettest::drawnOn(w, h, [&](gfx::Context& ctx) { drawEveryPoint(*view, ctx); });
        EXPECT_EQ(markettest::inkIn(*drawn, 0, w, 0, h), markettest::inkIn(*whole, 0, w, 0, h));
    }
}

// The mini intraday answer: a head row with a packed previous close of 10.50
// and a precision of 2 among the server's columns, wherever they stand (past
// the 64th too), and packed minute prices: the line is drawn about the
// previous close, from the top of the scale to its bottom and back to the
// middle.
TEST(kpSimplePicCurViewTest, PackedPricesOfTheMiniAnswerReadAsDecimals) {
    using firmsim::FieldType;
    struct Case {
        int columns, zrsp, precision;
    };
    const Case cases[] = {{7, 1, 2}, {65, 62, 63}, {73, 70, 71}, {300, 298, 299}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        firmsim::RecordSet head("hq.zx");
        std::vector<firmsim::Cell> cells;
        for (int i = 0; i < c.columns; ++i) {
            if (i == 0) {
                head.column("code", FieldType::Text);
                cells.emplace_back(std::string("600100.2"));
            } else if (i == c.zrsp) {
                head.column("zrsp", FieldType::Packed);
                cells.emplace_back(firmsim::packDecimal(10.50, 2));
            } else if (i == c.precision) {
                head.column("precision", FieldType::Int32);
                cells.emplace_back(std::int64_t{2});
            } else {
                head.column("h" + std::to_string(i), FieldType::Int32);
                cells.emplace_back(std::int64_t{i});
            }
        }
        head.row(cells);
        firmsim::RecordSet points("hq.fs");
        points.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed);
        for (double price : {10.52, 10.48, 10.50})
            points.row({std::int64_t{931}, firmsim::packDecimal(price, 2)});
        auto result = std::dynamic_pointer_cast<ZELResponse_Simplekmins>(
            ZELReadAnswer(*ZELRequest_Simplekmins::requestWithObserver(nullptr), readSets({head, points})));
        ASSERT_TRUE(result && result->stock && result->stock->simplekmins);
        const auto& mins = *result->stock->simplekmins;
        ASSERT_EQ(mins.size(), 3u);
        EXPECT_EQ(mins[0].magnification, 1000);
        EXPECT_EQ(mins[0].closeValue, 10500);
        EXPECT_EQ(mins[0].priceValue, 10520);

        auto view = mini();
        view->setKlnMinsResult(result->stock.get());
        EXPECT_EQ(view->close, 10500);
        view->calcMM();
        EXPECT_EQ(view->price2Y(std::int32_t(mins[0].priceValue)), view->topP + 2);
        EXPECT_EQ(view->price2Y(std::int32_t(mins[1].priceValue)), view->bottomP);
        EXPECT_EQ(view->price2Y(std::int32_t(mins[2].priceValue)), (view->topP + 2 + view->bottomP) / 2);
    }
}

// The mini answer's minute prices, of whatever column type, read as their
// text read as a float, times the magnification in single precision, cut
// toward zero; the time as the column's integer.
TEST(kpSimplePicCurViewTest, MiniPricesOfEveryColumnTypeReadAsTheirText) {
    using firmsim::FieldType;
    struct Case {
        FieldType time, price;
        firmsim::Cell value;
    };
    const Case cases[] = {
        {FieldType::Int32, FieldType::Int8, std::int64_t{-5}},
        {FieldType::Int16, FieldType::Char, std::int64_t{100}},
        {FieldType::Int8, FieldType::Int16, std::int64_t{-300}},
        {FieldType::Int32, FieldType::Int32, std::int64_t{123456}},
        {FieldType::Int32, FieldType::Int32, std::int64_t{16777217}}, // past a float's digits
        {FieldType::Int32, FieldType::Int32, std::int64_t{-2147483647}},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(10.55, 2)},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(-0.05, 2)},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(9.999, 3)},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(1234, 0)},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(20000000.5, 1)}, // past a float's digits
        {FieldType::Int32, FieldType::Packed, std::int64_t{999999999}},              // the missing mark
        {FieldType::Int32, FieldType::Packed2, std::int64_t{4201}},
        {FieldType::Int32, FieldType::Int64, std::int64_t{5000000000}},
        {FieldType::Int32, FieldType::Float, 12.5},
        {FieldType::Int32, FieldType::Double, -0.25},
        {FieldType::Text, FieldType::Text, std::string("10.57")},
    };
    firmsim::RecordSet head("hq.zx");
    head.column("precision", FieldType::Int32).column("zrsp", FieldType::Packed);
    head.row({std::int64_t{2}, firmsim::packDecimal(10.50, 2)});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        firmsim::RecordSet points("hq.fs");
        points.column("hqtm", c.time).column("zjcj", c.price);
        for (int i = 0; i < 3; ++i)
            points.row({c.time == FieldType::Text ? firmsim::Cell(std::string("0931")) : firmsim::Cell(std::int64_t{931}),
                        c.value});
        const auto sets = readSets({head, points});
        auto result = std::dynamic_pointer_cast<ZELResponse_Simplekmins>(
            ZELReadAnswer(*ZELRequest_Simplekmins::requestWithObserver(nullptr), sets));
        ASSERT_TRUE(result && result->stock && result->stock->simplekmins);
        const auto& mins = *result->stock->simplekmins;
        ASSERT_EQ(mins.size(), 3u);
        sets[1]->moveToIndex(2);
        const float m = 1000;
        const float product = std::strtof(ZELColumnText(*sets[1], 1).c_str(), nullptr) * m;
        EXPECT_EQ(mins[2].priceValue, ZELClampToInt64(product));
        EXPECT_EQ(mins[2].time, sets[1]->toIntAtIndex(0));
        EXPECT_EQ(mins[2].closeValue, 10500);
    }
}

TEST(kpSimplePicHisViewTest, AFixedScaleOverTheLastDays) {
    kpSimplePicHisView box(gfx::Rect{0, 0, 101, 40});
    box.setFrame({0, 0, 101, 40});
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottomP, 39);
    box.days = 60;
    box.calcMM();
    EXPECT_EQ(box.pages, 24);
    EXPECT_EQ(box.first, 36);
    EXPECT_EQ(box.axePrice, (std::array<std::int32_t, 5>{40, 30, 20, 10, 0}));
    EXPECT_EQ(box.pos2X(2), 1 + 8);
}

} // namespace
} // namespace charttest
