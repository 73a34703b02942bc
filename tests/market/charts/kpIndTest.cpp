// Indicator drawers: values from the dictionary, the range over the visible
// bars with its floors, and the title row's font.
#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "market/charts/kpIndView.h"
#include "market/charts/kpInd_KDJ.h"
#include "market/charts/kpInd_MA.h"
#include "market/charts/kpInd_MACD.h"
#include "market/charts/kpInd_SAR.h"
#include "market/charts/kpInd_VMA.h"
#include "shell/GlobalConfig.h"
#include "shell/IndicatorParameters.h"

namespace {

kpIndList values(std::vector<std::vector<std::int64_t>> rows) {
    kpIndList list;
    for (const auto& r : rows) {
        kpIndData d;
        for (std::size_t k = 0; k < r.size() && k < 4; ++k) {
            d.plInd[k] = r[k];
            d.nIsTechCorrect[k] = r[k] == 999999999 ? 0 : 1;
            if (r[k] == 999999999) d.plInd[k] = 0;
        }
        list.push_back(d);
    }
    return list;
}

// A drawer whose title row's texts can be read.
template <class Ind>
struct Titled : Ind {
    using Ind::titleTexts;
};

TEST(kpIndTest, RangeOverTheVisibleBarsWithItsFloors) {
    auto held = std::make_shared<kpIndDictionary>();
    kpIndDictionary& dictionary = *held;
    dictionary["KDJ"] = values({{20000, 20000, 20000}, {20000, 20000, 20000}});
    dictionary["SAR"] = values({{20000}, {20000}});
    dictionary["VMA"] = values({{5000000, 4000000, 4500000}, {6000000, 999999999, 4800000}});
    dictionary["MACD"] = values({{100, 50, -1}, {120, 60, 0}, {900, 800, 700}});

    kpInd_KDJ kdj;
    kdj.setKIndArray(held);
    kdj.calcMM(0, 2);
    EXPECT_EQ(kdj.min(), 20000);
    EXPECT_EQ(kdj.max(), 20010);
    kdj.calcMM();
    EXPECT_EQ(kdj.max(), 100000);
    EXPECT_EQ(kdj.min(), 0);

    kpInd_SAR sar;
    sar.setKIndArray(held);
    sar.calcMM(0, 2);
    EXPECT_EQ(sar.min(), 20000);
    EXPECT_EQ(sar.max(), 20100);

    kpInd_VMA volume;
    volume.setKIndArray(held);
    volume.calcMM(0, 2);
    EXPECT_EQ(volume.min(), 0); // the bars stand on zero
    EXPECT_EQ(volume.max(), 6000000);

    // Only the visible bars count; a window without values starts afresh.
    kpInd_MACD macd;
    macd.setKIndArray(held);
    macd.calcMM(0, 2);
    EXPECT_EQ(macd.min(), -1);
    EXPECT_EQ(macd.max(), 120);
    macd.calcMM(5, 9);
    EXPECT_EQ(macd.min(), 0);
    EXPECT_EQ(macd.max(), 10);
}

TEST(kpIndTest, ValuesOfMissingListsAndBarsAreZero) {
    auto held = std::make_shared<kpIndDictionary>();
    kpIndDictionary& dictionary = *held;
    dictionary["MA"] = values({{10000, 10100, 999999999}, {10200, 10300, 10400}});
    kpInd_MA ma;
    EXPECT_EQ(ma.getExpValue(1, 0), 0); // no dictionary
    ma.setKIndArray(held);
    EXPECT_EQ(ma.getExpValue(1, 2), 10400);
    EXPECT_EQ(ma.getExpFirst(1, 2), 1);
    EXPECT_EQ(ma.getExpValue(0, 0), 0); // the first bar has none
    EXPECT_EQ(ma.getExpFirst(0, 0), 0);
    EXPECT_EQ(ma.getExpValue(-1, 0), 0);
    EXPECT_EQ(ma.getExpValue(7, 0), 0);
    kpInd_KDJ kdj;
    kdj.setKIndArray(held);
    EXPECT_EQ(kdj.getExpValue(1, 0), 0); // no "KDJ" list
}

// The title row writes each line's value at the bar shown: a value the
// server sent, whatever its size or sign, and 0 only where it sent none.
TEST(kpIndTest, TitleRowShowsEachLinesValueAtTheBar) {
    ResetIndicatorParameters();
    auto held = std::make_shared<kpIndDictionary>();
    kpIndDictionary& dictionary = *held;
    dictionary["KDJ"] = values({{20000, 30000, 40000}, {55300, 999999999, -12500}});
    dictionary["MA"] = values({{10000, 10100, 10200}, {10250, 10300, 10400}});
    Titled<kpInd_KDJ> kdj;
    Titled<kpInd_MA> ma;
    for (kpInd* ind : std::initializer_list<kpInd*>{&kdj, &ma}) {
        ind->setKIndArray(held);
        ind->setMagnification(1000);
        ind->setPrecision(2);
    }
    EXPECT_EQ(kdj.titleTexts(0), (std::vector<std::string>{"KDJ ", "K=20.00 ", "D=30.00 ", "J=40.00 "}));
    EXPECT_EQ(kdj.titleTexts(1), (std::vector<std::string>{"KDJ ", "K=55.30 ", "D=0.00 ", "J=-12.50 "}));
    EXPECT_EQ(ma.titleTexts(1), (std::vector<std::string>{"MA ", "5=10.25 ", "10=10.30 ", "30=10.40 "}));
    EXPECT_EQ(ma.titleTexts(0), (std::vector<std::string>{"MA ", "5=0.00 ", "10=0.00 ", "30=0.00 "}));
}

TEST(kpIndTest, MovingAverageLabelsComeFromTheParameterTable) {
    ResetIndicatorParameters();
    EXPECT_EQ(kpInd_MA().expNames(), (std::vector<std::string>{"5=", "10=", "30="}));
    IndicatorParameterTable()[kMAPeriods + 2] = 60;
    EXPECT_EQ(kpInd_MA().expNames(), (std::vector<std::string>{"5=", "10=", "60="}));
    ResetIndicatorParameters();
    EXPECT_EQ(IndicatorParameterTable().size(), 81u);
}

TEST(kpIndTest, PaneLabelsStayInsideThePage) {
    // Every indicator's lowest level is written on the page's bottom line;
    // drawn on a taller canvas, no ink of the labels may fall below the page.
    auto held = std::make_shared<kpIndDictionary>();
    kpIndDictionary& dictionary = *held;
    dictionary["MACD"] = values({{-1180, 1490, -900}, {930, 850, 170}});
    dictionary["VMA"] = values({{13000, 9000, 9600}, {9010, 9089, 9629}});
    dictionary["SAR"] = values({{39560}, {48140}});
    const std::int32_t h = 86;
    for (std::int32_t id : {1, 2, 10}) {
        kpIndView page(gfx::Rect{0, 0, 320, double(h)});
        page.setIndType(id);
        page.setgoodsInfo(0, 1000, 2);
        page.setKlineArray(held);
        page.left = 61;
        page.first = 0;
        page.pages = 2;
        page.perDayWidth = 6;
        gfx::Surface surface(gfx::Size{320, double(h) + 20}, 2);
        gfx::Context ctx(surface);
        page.drawRect(ctx, page.bounds());
        std::int32_t below = 0, above = 0;
        for (int y = 0; y < (h + 20) * 2; ++y)
            for (int x = 2; x < (page.left - 1) * 2; ++x)
                if (surface.pixel(x, y).a > 0.5) ++(y >= h * 2 ? below : above);
        EXPECT_GT(above, 0) << id;
        EXPECT_EQ(below, 0) << id;
    }
}

TEST(kpIndTest, PanePageMapsValuesBelowItsTitleBand) {
    auto held = std::make_shared<kpIndDictionary>();
    kpIndDictionary& dictionary = *held;
    dictionary["KDJ"] = values({{0, 50000, 100000}});
    kpIndView page(gfx::Rect{0, 0, 320, 115});
    page.setIndType(3);
    page.setKlineArray(held);
    page.left = 61;
    page.perDayWidth = 6;
    page.ind()->calcMM(0, 1);
    // The extremes stand clear of the title line (14) and of the frame's
    // bottom (114), so that a dot drawn there is whole.
    EXPECT_EQ(page.value2Y(100000), 15 + kpIndView::kValuePadding);
    EXPECT_EQ(page.value2Y(0), 114 - kpIndView::kValuePadding);
    EXPECT_EQ(page.value2Y(200000), 15 + kpIndView::kValuePadding);
    EXPECT_GE(page.value2Y(100000) - 14, page.perDayWidth / 2 + 1);
    EXPECT_GE(114 - page.value2Y(0), page.perDayWidth / 2 + 1);
    EXPECT_EQ(page.value2X(2), 61 + 12 + 3);
    EXPECT_TRUE(page.drawV1);
    // A new indicator keeps the dictionary; the volume one writes volumes.
    page.setIndType(1);
    EXPECT_EQ(page.ind()->kIndArray(), held);
    EXPECT_EQ(page.ind()->field(), 10);
    page.setIndType(6);
    EXPECT_FALSE(page.drawV1);
}

// A SAR dot is drawn in the rising colour where the value rose or held, in
// the falling colour where it fell, and the first bar's in the level colour.
TEST(kpIndTest, SarDotsTakeTheColourOfTheirStep) {
    enum Colour { Level, Rise, Fall };
    struct Step {
        std::int64_t value;
        Colour colour;
    };
    const Step steps[] = {{10000, Level}, {12000, Rise}, {14000, Rise}, {13000, Fall},
                          {11000, Fall},  {11000, Rise}, {15000, Rise}, {9000, Fall}};
    const std::int32_t n = std::int32_t(std::size(steps));
    std::vector<std::vector<std::int64_t>> rows;
    for (const Step& s : steps)
        rows.push_back({s.value});
    auto held = std::make_shared<kpIndDictionary>();
    (*held)["SAR"] = values(rows);
    kpIndView page(gfx::Rect{0, 0, 320, 115});
    page.setIndType(10);
    page.setKlineArray(held);
    page.left = 61;
    page.first = 0;
    page.pages = n;
    page.perDayWidth = 12;
    page.ind()->calcMM(0, n);
    gfx::Surface surface(gfx::Size{320, 115}, 2);
    gfx::Context ctx(surface);
    page.ind()->draw(ctx, 0, n);

    // The red and green ink within a dot's square.
    const double r = page.perDayWidth / 2.0;
    for (std::int32_t b = 0; b < n; ++b) {
        SCOPED_TRACE(b);
        const double x = page.value2X(b), y = page.value2Y(steps[b].value);
        double red = 0, green = 0;
        for (int py = int(2 * (y - r)); py < int(2 * (y + r)); ++py)
            for (int px = int(2 * (x - r)); px < int(2 * (x + r)); ++px) {
                const gfx::Color c = surface.pixel(px, py);
                red += c.r * c.a;
                green += c.g * c.a;
            }
        ASSERT_GT(red + green, 0.0) << "no dot";
        const Colour seen = red > 2 * green ? Rise : green > 2 * red ? Fall : Level;
        const char* const names[] = {"level", "rise", "fall"};
        EXPECT_STREQ(names[seen], names[steps[b].colour]) << "red " << red << ", green " << green;
    }
}

} // namespace
