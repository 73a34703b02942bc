// The mini intraday chart of the quote list: its scale, its slots, and how
// a row's points and prices are taken; the small K-line box.
#include "ChartTestSupport.h"

#include "market/charts/kpSimplePicCurView.h"
#include "market/charts/kpSimplePicHisView.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELRequestsQuote.h"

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

TEST(kpSimplePicCurViewTest, PackedPricesOfTheMiniAnswerReadAsDecimals) {
    // The mini intraday answer: a head row with a packed previous close of
    // 10.50 and packed minute prices.
    using firmsim::FieldType;
    firmsim::RecordSet head("hq.zx");
    head.column("code", FieldType::Text).column("zrsp", FieldType::Packed).column("precision", FieldType::Int32);
    head.row({std::string("600100.2"), firmsim::packDecimal(10.50, 2), std::int64_t{2}});
    firmsim::RecordSet points("hq.fs");
    points.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed);
    points.row({std::int64_t{931}, firmsim::packDecimal(10.52, 2)});
    auto result = std::dynamic_pointer_cast<ZELResponse_Simplekmins>(ZELReadAnswer(
        *ZELRequest_Simplekmins::requestWithObserver(nullptr), readSets({head, points})));
    ASSERT_TRUE(result && result->stock && result->stock->simplekmins);
    const ZELSimplekmin& p = result->stock->simplekmins->front();
    EXPECT_EQ(p.magnification, 1000);
    EXPECT_EQ(p.closeValue, 10500);
    EXPECT_EQ(p.priceValue, 10520);

    auto view = mini();
    view->setKlnMinsResult(result->stock.get());
    EXPECT_EQ(view->close, 10500);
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
