// The intraday chart: levels around the previous close, slots by market,
// the lunch break and Hong Kong hours, the cross-hair and its observer, and
// the information-mine markers.
#include "ChartTestSupport.h"
#include "../DrawnInk.h"
#include "../OneByteAnswers.h"

#include "foundation/RunLoop.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsInfo.h"
#include "market/charts/kpChartStroke.h"
#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "ui/Button.h"

#include <algorithm>
#include <random>
#include <set>

namespace charttest {
namespace {

using firmsim::FieldType;
using firmsim::RecordSet;

struct Minute {
    int hhmm;
    double price, average;
    std::int64_t volume;
};

RecordSet minutes(const std::vector<Minute>& points) {
    RecordSet set("hq.fs");
    set.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed).column("cjsl", FieldType::Int64);
    set.column("cjjj", FieldType::Packed);
    for (const Minute& m : points)
        set.row({std::int64_t{m.hhmm}, firmsim::packDecimal(m.price, 3), m.volume,
                 firmsim::packDecimal(m.average, 3)});
    return set;
}

std::string labels(const kpLineGoodsInfo* info) {
    std::string out;
    for (const char* l : kpPicCurView::timeLabels(info))
        out += (out.empty() ? "" : " ") + std::string(l);
    return out;
}

class RecordingObserver : public kpCheckPicViewObserver {
public:
    void checkValueUpdated(const std::string& close, const std::string& price, const std::string& high,
                           const std::string& low, const std::string& zhd) override {
        kline.push_back({close, price, high, low, zhd});
    }
    void checkValueUpdated2(const std::string& close, const std::string& price, const std::string& high,
                            const std::string& low, const std::string& zhd, const std::string& time) override {
        intraday.push_back({close, price, high, low, zhd, time});
    }
    void checkValueReset() override { ++resets; }
    std::vector<std::vector<std::string>> kline, intraday;
    int resets = 0;
};

class Resizer : public kpPicCurViewDelegate {
public:
    void changeViewSize() override { ++calls; }
    int calls = 0;
};

class kpPicCurViewTest : public ChartTest {
protected:
    // A chart of a made-up stock of the market with a previous close of
    // 10.00, fed the points.
    std::shared_ptr<kpPicCurView> chartWith(int market, const std::vector<Minute>& points) {
        auto chart = ui::View::create<kpPicCurView>(gfx::Rect{0, 0, 320, 260});
        page->addSubview(chart);
        chart->setStock(stockSelf::stockSelfWithCode("600000", market, 0, std::string("样本")));
        chart->setGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 10000, 9000, 11000, 1000, 2, market));
        auto set = readSet(minutes(points));
        chart->setMinData(set.get());
        chart->updateResult();
        settle();
        return chart;
    }
};

TEST_F(kpPicCurViewTest, LevelsAreSymmetricAboutThePreviousCloseInStepsOf20) {
    struct Case {
        std::vector<Minute> points;
        std::array<std::int32_t, 5> levels;
        std::int64_t topVolume;
    };
    const Case cases[] = {
        {{{931, 9.99, 10.00, 500}, {932, 10.013, 10.01, 300}}, {10020, 10010, 10000, 9990, 9980}, 500},
        {{{931, 10.041, 10.00, 500}, {932, 10.00, 10.00, 300}}, {10060, 10030, 10000, 9970, 9940}, 500},
        // An average price of 0 does not pull the bottom down; a price of 0 does.
        {{{931, 10.00, 0, 1}, {932, 10.00, 10.00, 0}}, {10020, 10010, 10000, 9990, 9980}, 2},
        {{{931, 0, 10.00, 1}}, {20000, 15000, 10000, 5000, 0}, 2},
    };
    for (const Case& c : cases) {
        auto chart = chartWith(1, c.points);
        EXPECT_EQ(chart->axePrice, c.levels);
        EXPECT_EQ(chart->auxVolume[0], c.topVolume);
        EXPECT_EQ(chart->auxVolume[1], c.topVolume / 2);
        EXPECT_EQ(chart->auxVolume[2], 0);
        chart->removeFromSuperview();
    }
}

// The average line is drawn from the answer's average price, the price line
// from the price: minutes traded above their average draw two lines apart,
// the price in white and the average in yellow.
TEST_F(kpPicCurViewTest, TheAverageLineFollowsTheAveragePriceNotThePrice) {
    std::vector<Minute> day;
    for (int m = 0; m < 20; ++m)
        day.push_back({931 + m, 10.06, 9.97, 100});
    auto chart = chartWith(1, day);
    gfx::Surface surface(gfx::Size{320, 260}, 2);
    gfx::Context ctx(surface);
    chart->drawRect(ctx, chart->bounds());
    // The points down the tenth minute's column where a colour is drawn.
    const int x = 2 * chart->pos2X(10);
    auto pointsWhere = [&](auto is) {
        std::set<std::int32_t> ys;
        for (int y = 2 * chart->topP; y <= 2 * chart->bottomP; ++y)
            if (is(surface.pixel(x, y))) ys.insert(y / 2);
        return ys;
    };
    const auto yellow = pointsWhere([](gfx::Color c) { return c.r > 0.8 && c.g > 0.8 && c.b < 0.3; });
    const auto white = pointsWhere([](gfx::Color c) { return c.r > 0.8 && c.g > 0.8 && c.b > 0.8; });
    const std::int32_t average = chart->price2Y(9970), price = chart->price2Y(10060);
    ASSERT_GT(average - price, 4);
    EXPECT_TRUE(yellow.count(average) || yellow.count(average - 1)) << average;
    EXPECT_TRUE(white.count(price) || white.count(price - 1)) << price;
    for (std::int32_t y : yellow)
        EXPECT_LE(std::abs(y - average), 1) << y;
}

// What the chart drew when every minute went into its lines and volume
// lines: the frame and grid, each minute's segments, the time labels.
void drawEveryMinute(kpPicCurView& chart, gfx::Context& ctx) {
    chart.kpPicView::drawRect(ctx, chart.bounds());
    GraphicsContextScope scope(ctx);
    const auto& points = *chart.minsResult();
    ctx.setLineWidth(1);
    kpChartStroke average(ctx, true), price(ctx, true);
    for (std::size_t i = 0; i < points.size(); ++i)
        average.lineTo(chart.pos2X(std::int32_t(i)), chart.price2Y(points[i].avePrice));
    average.stroke(MyColor::rgbLine2());
    for (std::size_t i = 0; i < points.size(); ++i)
        price.lineTo(chart.pos2X(std::int32_t(i)), chart.price2Y(points[i].price));
    price.stroke(MyColor::rgbLine1());
    kpChartStroke rise(ctx, false), fall(ctx, false), equal(ctx, false);
    std::int32_t previous = chart.axePrice[2];
    for (std::size_t i = 0; i < points.size(); ++i) {
        const kpMinute& m = points[i];
        if (m.volume > 0) {
            const std::int32_t x = chart.pos2X(std::int32_t(i));
            kpChartStroke& s = m.price > previous ? rise : m.price < previous ? fall : equal;
            s.segment(x, chart.bottomV - 1, x, chart.volumn2Y(m.volume));
        }
        previous = m.price;
    }
    rise.stroke(MyColor::rgbRise());
    fall.stroke(MyColor::rgbFall());
    equal.stroke(MyColor::rgbEqual());
    const auto labels = kpPicCurView::timeLabels(chart.goodsInfo().get());
    const std::int32_t middle = chart.lunchX();
    DrawTextAt(labels[0], chart.left, chart.bottomV, chart.right <= 300 ? kAnchorHCenter : 0, MyColor::rgbText(), 0);
    DrawTextAt(labels[3], chart.right, chart.bottomV, kAnchorRight, MyColor::rgbText(), 0);
    DrawTextAt(labels[1], middle - 2, chart.bottomV, kAnchorRight, MyColor::rgbText(), 0);
    DrawTextAt(labels[2], middle + 2, chart.bottomV, 0, MyColor::rgbText(), 0);
}

// However many minutes, the chart paints what it painted when every minute
// was stroked: a day of 240, a long answer, and minutes past the last slot.
TEST_F(kpPicCurViewTest, DrawsTheSamePixelsAsEveryMinuteStroked) {
    std::mt19937 random(108);
    auto day = [&](int count, int slots) {
        std::vector<Minute> points;
        double price = 10.0;
        for (int i = 0; i < count; ++i) {
            price = std::clamp(price + 0.001 * (int(random() % 21) - 10), 9.90, 10.12);
            const int minute = 570 + 240 * i / slots;
            points.push_back({minute / 60 * 100 + minute % 60, price, 10.0 + (price - 10.0) / 2,
                              std::int64_t(random() % 3 == 0 ? 0 : random() % 5000)});
        }
        return points;
    };
    struct Case {
        const char* name;
        int count, slots;
    };
    for (const Case& c : {Case{"a day of 240 minutes", 240, 240}, Case{"12,000 minutes in the day", 12000, 12000},
                          Case{"3,000 minutes past the last slot", 3000, 240}}) {
        SCOPED_TRACE(c.name);
        auto chart = chartWith(1, day(c.count, c.slots));
        ASSERT_EQ(chart->minsResult()->size(), std::size_t(c.count));
        const double w = chart->bounds().width(), h = chart->bounds().height();
        auto drawn = markettest::drawnOn(w, h, [&](gfx::Context& ctx) { chart->drawRect(ctx, chart->bounds()); });
        auto whole = markettest::drawnOn(w, h, [&](gfx::Context& ctx) { drawEveryMinute(*chart, ctx); });
        EXPECT_EQ(markettest::inkIn(*drawn, 0, w, 0, h), markettest::inkIn(*whole, 0, w, 0, h));
        chart->removeFromSuperview();
    }
}

// A set longer than the chart reads at once is read in the next turns of
// the loop: until it is whole the chart shows the minutes it had; then the
// same minutes and levels as a reading at once. Another set or another
// stock meanwhile leaves only the newest, and a chart gone takes no turn.
TEST_F(kpPicCurViewTest, ALongSetIsReadInLaterTurnsAsAtOnce) {
    std::vector<Minute> longDay;
    for (int i = 0; i < kpPicCurView::kMinutesAtOnce + 5000; ++i)
        longDay.push_back({930 + i % 330, 9.9 + 0.001 * (i % 200), 10.0 + 0.0005 * (i % 50), i % 7000});
    const auto longSet = readSet(minutes(longDay));
    auto whole = chartWith(1, longDay); // read at once
    const std::vector<kpMinute> expected = *whole->minsResult();
    const auto levels = whole->axePrice;
    const auto volumes = whole->auxVolume;
    whole->removeFromSuperview();
    auto same = [](const std::vector<kpMinute>& a, const std::vector<kpMinute>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
                   return x.time == y.time && x.price == y.price && x.avePrice == y.avePrice &&
                          x.volume == y.volume && x.marketVal == y.marketVal;
               });
    };
    auto runTurns = [&](kpPicCurView& chart) {
        for (int turn = 0; turn < 10000 && chart.readingMinutes(); ++turn)
            foundation::RunLoop::main().poll();
        settle();
    };

    auto chart = chartWith(1, {{931, 10.0, 10.0, 100}});
    int shown = 0;
    chart->setMinutesShown([&] { ++shown; });
    chart->setMinData(longSet);
    chart->updateResult();
    EXPECT_TRUE(chart->readingMinutes());
    ASSERT_EQ(chart->getDataSize(), 1);
    EXPECT_EQ(chart->statusText(), "");
    runTurns(*chart);
    EXPECT_FALSE(chart->readingMinutes());
    EXPECT_TRUE(same(*chart->minsResult(), expected));
    EXPECT_EQ(chart->axePrice, levels);
    EXPECT_EQ(chart->auxVolume, volumes);
    EXPECT_EQ(shown, 1);

    // Another set while the long one is read: only it stays.
    chart->setMinData(longSet);
    chart->setMinData(readSet(minutes({{1000, 10.5, 10.2, 9}})));
    runTurns(*chart);
    ASSERT_EQ(chart->getDataSize(), 1);
    EXPECT_EQ(chart->minsResult()->front().time, 1000);
    EXPECT_EQ(shown, 1);

    // Another stock while it is read: no minutes under the new name.
    chart->setMinData(longSet);
    chart->setStock(stockSelf::stockSelfWithCode("600001", 1, 0, std::string("另一")));
    runTurns(*chart);
    EXPECT_FALSE(chart->minsResult());
    EXPECT_EQ(shown, 1);

    // The chart gone while it is read: no turn reaches it.
    chart->setGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 10000, 9000, 11000, 1000, 2, 1));
    chart->setMinData(longSet);
    EXPECT_TRUE(chart->readingMinutes());
    chart->removeFromSuperview();
    chart.reset();
    foundation::RunLoop::main().poll();
    EXPECT_EQ(shown, 1);
}

// A minute's fields of whatever column type: the time as the column's
// integer, price and average as the decimal read as a float times the
// magnification in single precision, cut toward zero, and the volume as its
// text's integer; the same in every record.
TEST_F(kpPicCurViewTest, MinutesOfEveryColumnTypeReadAsTheirDecimals) {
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
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(10.55, 2)},
        {FieldType::Int32, FieldType::Packed, firmsim::packDecimal(-0.05, 3)},
        {FieldType::Int32, FieldType::Packed, std::int64_t{999999999}}, // the missing mark
        {FieldType::Int32, FieldType::Packed2, firmsim::packDecimal(9.99, 2)},
        {FieldType::Int64, FieldType::Int64, std::int64_t{5000000000}},
        {FieldType::Int32, FieldType::Float, 12.5},
        {FieldType::Text, FieldType::Double, -0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        RecordSet set("hq.fs");
        set.column("hqtm", c.time).column("zjcj", c.price).column("cjsl", c.price).column("cjjj", c.price);
        const firmsim::Cell time =
            c.time == FieldType::Text ? firmsim::Cell(std::string("1031")) : firmsim::Cell(std::int64_t{103});
        for (int i = 0; i < 3; ++i)
            set.row({time, c.value, c.value, c.value});
        auto chart = ui::View::create<kpPicCurView>(gfx::Rect{0, 0, 320, 260});
        chart->setStock(stockSelf::stockSelfWithCode("600000", 1, 0, std::string("样本")));
        chart->setGoodsInfo(kpLineGoodsInfo::initWithClose(10000, 10000, 9000, 11000, 1000, 2, 1));
        auto read = readSet(set);
        chart->setMinData(read.get());
        ASSERT_TRUE(chart->minsResult());
        ASSERT_EQ(chart->minsResult()->size(), 3u);
        read->moveToIndex(2);
        const auto decimal = read->toZELFloatWithFieldName("zjcj");
        const float product = decimal ? decimal->toFloat() * 1000.0f : 0.0f;
        const kpMinute& m = chart->minsResult()->back();
        EXPECT_EQ(m.price, ZELClampToInt32(product));
        EXPECT_EQ(m.avePrice, m.price);
        EXPECT_EQ(m.time, std::int16_t(read->toIntWithFieldName("hqtm")));
        EXPECT_EQ(m.volume, std::strtoll(read->toStringWithFieldName("cjsl").c_str(), nullptr, 10));
    }
}

TEST_F(kpPicCurViewTest, SlotsByMarketAndTheLunchBreak) {
    for (auto [market, slots] : {std::pair{1, 241}, std::pair{2, 241}, std::pair{99, 241}, std::pair{3, 331},
                                 std::pair{4, 271}, std::pair{7, 216}, std::pair{8, 226}, std::pair{5, 301}}) {
        auto chart = chartWith(market, {{931, 10, 10, 100}});
        EXPECT_EQ(chart->pages, slots) << market;
        chart->removeFromSuperview();
    }
    // Minutes are placed by their order: 11:30 and 13:01 stand side by side.
    auto chart = chartWith(1, {{1129, 10, 10, 1}, {1130, 10, 10, 1}, {1301, 10, 10, 1}, {1302, 10, 10, 1}});
    ASSERT_EQ(chart->getDataSize(), 4);
    EXPECT_EQ(chart->minsResult()->at(2).time, 1301);
    EXPECT_EQ(chart->pos2X(2) - chart->pos2X(1), chart->pos2X(1) - chart->pos2X(0));
    EXPECT_EQ(chart->lunchX(), (chart->left + chart->right) / 2);
    EXPECT_EQ(labels(chart->goodsInfo().get()), "09:30 11:30 13:00 15:00");
}

TEST_F(kpPicCurViewTest, HongKongHoursPutTheLunchBreakAfter150Minutes) {
    std::vector<Minute> day;
    for (int m = 0; m <= 330; ++m) {
        const int t = m <= 150 ? 9 * 60 + 30 + m : 13 * 60 + (m - 150);
        day.push_back({t / 60 * 100 + t % 60, 10 + 0.001 * m, 10, 1000});
    }
    auto chart = chartWith(3, day);
    EXPECT_EQ(chart->pages, 331);
    EXPECT_EQ(chart->lunchX(), chart->dataArrayIndex2Pos(150));
    EXPECT_LT(chart->lunchX(), (chart->left + chart->right) / 2);
    EXPECT_EQ(labels(chart->goodsInfo().get()), "09:30 12:00 13:00 16:00");
    const auto index = kpLineGoodsInfo::initWithClose(1, 1, 1, 1, 1000, 2, 4);
    EXPECT_EQ(labels(index.get()), "09:15 11:30 13:00 15:15");
    shoot("intraday-hongkong.png");
}

TEST_F(kpPicCurViewTest, CrossHairReportsTheMinuteUnderTheFingerAndResetsWhenLifted) {
    auto chart = chartWith(1, {{931, 10.10, 10.05, 100}, {932, 9.95, 10.02, 200}, {933, 10.00, 10.01, 300}});
    RecordingObserver observer;
    chart->setCheckObserver(&observer);
    const gfx::Point origin = chart->convertPointTo({0, 0}, nullptr);
    // The second minute, inside the price area.
    const double x = chart->pos2X(1), y = (chart->topP + chart->bottomP) / 2;
    driver().touchDown({origin.x + x, origin.y + y});
    EXPECT_EQ(chart->checkPos, 1);
    EXPECT_FALSE(chart->checkView()->isHidden());
    ASSERT_EQ(observer.intraday.size(), 1u);
    EXPECT_EQ(observer.intraday[0],
              (std::vector<std::string>{"10.00", "9.95", "11.00", "9.00", "-0.05", "时间 09:32"}));
    // Down into the volume area: the cross-hair follows along it.
    driver().touchMove({origin.x + chart->pos2X(2), origin.y + chart->topV + 5});
    EXPECT_EQ(chart->checkPos, 2);
    EXPECT_EQ(observer.intraday.back()[1], "10.00");
    driver().touchUp({origin.x + chart->pos2X(2), origin.y + chart->topV + 5});
    EXPECT_EQ(chart->checkPos, -1);
    EXPECT_TRUE(chart->checkView()->isHidden());
    EXPECT_EQ(observer.resets, 1);

    // A tap in the volume area places nothing.
    driver().touchDown({origin.x + x, origin.y + chart->topV + 5});
    EXPECT_EQ(chart->checkPos, -1);
    EXPECT_TRUE(chart->checkView()->isHidden());
    driver().touchUp({origin.x + x, origin.y + chart->topV + 5});

    // A double tap removes the cross-hair and asks the page to resize.
    Resizer resizer;
    chart->setDelegate(&resizer);
    driver().tapAt({origin.x + x, origin.y + y}, 2);
    EXPECT_EQ(resizer.calls, 1);
    EXPECT_EQ(chart->checkPos, -1);
}

TEST_F(kpPicCurViewTest, MarkersAskForTheirTextsOnceAndShowWhenItArrives) {
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    std::vector<std::string> sent;
    manager.setSender([&](ZELRequestObserver&, const std::string& key, std::uint32_t) { sent.push_back(key); });

    auto chart = chartWith(1, {{931, 10, 10, 100}, {932, 10, 10, 100}});
    RecordSet marks("get xxld");
    marks.column("title", FieldType::Unicode).column("id", FieldType::Int32).column("date", FieldType::Text);
    marks.column("time", FieldType::Int32).column("secucode", FieldType::Text);
    for (int i = 0; i < 11; ++i)
        marks.row({std::string("公告") + std::to_string(i), std::int64_t{9000 + i}, std::string("20261210"),
                   std::int64_t{600 + i}, std::string("600000")});
    chart->setXXDLData(readSet(marks));
    EXPECT_EQ(chart->xxldArray().size(), 11u); // the eleventh has no button, but its text is fetched
    EXPECT_EQ(sent.size(), 11u);
    EXPECT_TRUE(chart->markerButton(0)->isHidden());

    // The text of marker 0 arrives: its button shows at 10:01 (600 minutes).
    auto* request = dynamic_cast<ZELRequest_F10_XXLD_Content*>(manager.requestQueue().front().get());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->newsID, "9000");
    auto result = std::make_shared<ZELResponse_F10>();
    ZELInfoDictionary text;
    text.set("nr", "季度公告全文");
    result->infoContent.push_back(text);
    request->response = result;
    chart->responds(*request);
    EXPECT_EQ(chart->xxldArray()[0].content, "季度公告全文");
    ui::Button* button = chart->markerButton(0);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->center().x, chart->pos2X(KTGoods::min2Pos(1001, false)));
    EXPECT_TRUE(chart->markerButton(1)->isHidden());

    chart->showXXLD(button);
    ASSERT_EQ(driver().modals().size(), 1u);
    EXPECT_EQ(driver().modals()[0].title, "信息地雷");
    EXPECT_EQ(driver().modals()[0].message, "季度公告全文");
    driver().tapModalButton("关闭");

    // The next refresh brings the same markers: the fetched one is kept
    // as it is; the others are asked for again, not added twice.
    sent.clear();
    chart->setXXDLData(readSet(marks));
    EXPECT_EQ(chart->xxldArray().size(), 11u);
    EXPECT_EQ(sent.size(), 10u);

    // Ids and dates that are not plain text are asked for too, escaped.
    sent.clear();
    RecordSet odd("get xxld");
    odd.column("title", FieldType::Unicode).column("id", FieldType::Text).column("date", FieldType::Text);
    odd.column("time", FieldType::Int32).column("secucode", FieldType::Text);
    odd.row({std::string("公告"), std::string("A/7&x"), std::string("2026/12/10"), std::int64_t{600},
             std::string("600000")});
    chart->setXXDLData(readSet(odd));
    ASSERT_EQ(sent.size(), 1u);
    const std::string asked = manager.requestStringForIndentifier(sent[0]).value_or("");
    EXPECT_NE(asked.find("id=A%2F7%26x&date=2026%2F12%2F10"), std::string::npos) << asked;

    // An empty marker set clears them.
    RecordSet none("get xxld");
    none.column("title", FieldType::Unicode);
    chart->setXXDLData(readSet(none));
    EXPECT_TRUE(chart->xxldArray().empty());
    EXPECT_TRUE(button->isHidden());

    // A text asked while another stock was shown is dropped, even where the
    // stock shown now has a marker of the same id; its own text is taken.
    auto textFor = [&](const std::string& code) -> std::shared_ptr<ZELBaseRequest> {
        for (const auto& queued : manager.requestQueue())
            if (auto* r = dynamic_cast<ZELRequest_F10_XXLD_Content*>(queued.get());
                r && r->strCode == code && r->newsID == "9000")
                return queued;
        return nullptr;
    };
    chart->setXXDLData(readSet(marks));
    auto old = textFor("600000");
    ASSERT_TRUE(old);
    chart->setStock(stockSelf::stockSelfWithCode("600001", 1, 0, std::string("样本二")));
    chart->setXXDLData(readSet(marks));
    auto own = textFor("600001");
    ASSERT_TRUE(own);
    for (const auto& r : {old, own}) {
        r->response = result;
        chart->responds(*r);
        EXPECT_EQ(chart->xxldArray()[0].content.has_value(), r == own);
    }
    manager.resetForTesting();
}

// A marker set of any length: a marker named in every record is one marker,
// its text asked for once; many markers have their texts asked a few at a
// time, the next as each answer or failure comes, each once.
TEST_F(kpPicCurViewTest, LongMarkerSetsAskEachTextOnceAFewAtATime) {
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    std::size_t sent = 0;
    manager.setSender([&](ZELRequestObserver&, const std::string&, std::uint32_t) { ++sent; });
    auto chart = chartWith(1, {{931, 10, 10, 100}});

    RecordSet same("get xxld");
    same.column("id", FieldType::Int32).column("time", FieldType::Int32);
    for (int i = 0; i < 100000; ++i)
        same.row({std::int64_t{9000}, std::int64_t{600}});
    chart->setXXDLData(readSet(same));
    foundation::RunLoop::main().poll(); // a long set is listed over some turns
    EXPECT_EQ(chart->xxldArray().size(), 1u);
    EXPECT_EQ(sent, 1u);

    RecordSet none("get xxld");
    none.column("id", FieldType::Int32);
    chart->setXXDLData(readSet(none));
    RecordSet many("get xxld");
    many.column("id", FieldType::Int32).column("time", FieldType::Int32);
    for (int i = 0; i < 2000; ++i) // each marker named twice
        many.row({std::int64_t{10000 + i % 1000}, std::int64_t{600 + i % 1000 % 300}});
    sent = 0;
    chart->setXXDLData(readSet(many));
    EXPECT_EQ(chart->xxldArray().size(), 1000u);
    EXPECT_EQ(sent, kpPicCurView::kTextAsksAtOnce);

    // Answered (every other one failing), one at a time: each answer lets
    // one more ask out.
    std::set<std::string> asked;
    std::size_t answered = 0;
    for (std::size_t k = 0; k < manager.requestQueue().size(); ++k) {
        auto request = manager.requestQueue()[k];
        auto* text = dynamic_cast<ZELRequest_F10_XXLD_Content*>(request.get());
        ASSERT_TRUE(text);
        if (text->newsID == "9000") continue; // the first set's
        EXPECT_TRUE(asked.insert(text->newsID).second) << text->newsID;
        if (k % 2) {
            request->response = ZELBaseResponse::failure("failed");
        } else {
            auto result = std::make_shared<ZELResponse_F10>();
            ZELInfoDictionary content;
            content.set("nr", "全文" + text->newsID);
            result->infoContent.push_back(content);
            request->response = result;
        }
        chart->responds(*request);
        ++answered;
        EXPECT_LE(sent - answered, kpPicCurView::kTextAsksAtOnce);
    }
    EXPECT_EQ(asked.size(), 1000u);
    EXPECT_EQ(sent, 1000u);
    const auto fetched = std::count_if(chart->xxldArray().begin(), chart->xxldArray().end(),
                                       [](const kpXXLDData& m) { return m.content && *m.content == "全文" + *m.xxldID; });
    EXPECT_EQ(fetched, 500);
    manager.resetForTesting();
}

// Sets that name known markers in every order: as listed, reversed, one
// marker over and over, and markers that differ from their neighbours in
// one text only. Each marker is listed once, in the order first named, its
// texts as the set's cells read as texts, whatever the column's type.
TEST_F(kpPicCurViewTest, MarkersAreListedOnceInTheOrderFirstNamed) {
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    auto chart = chartWith(1, {{931, 10, 10, 100}});

    struct Mark {
        std::int64_t id;
        std::string title;
        std::string date;
        std::int64_t time;
    };
    const Mark a{9001, "公告", "20261210", 600}, b{9002, "公告", "20261210", 600};
    const Mark aTitle{9001, "公告二", "20261210", 600}, aDate{9001, "公告", "20261211", 600};
    const Mark aTime{9001, "公告", "20261210", 601}, negative{-7, "", "", -128};
    // New markers one text apart from the one before them, or from the one
    // listed after it.
    const Mark aId2{9003, "公告", "20261210", 600}, aTitle2{9001, "公告三", "20261210", 600};
    const Mark aDate2{9001, "公告", "20261212", 600}, aTime2{9001, "公告", "20261210", 602};
    const Mark bDate2{9002, "公告", "20261213", 600};
    const std::vector<std::vector<Mark>> sets = {
        {a, b, aTitle, aDate, aTime},
        {a, b, aTitle, aDate, aTime},                 // as listed
        {aTime, aDate, aTitle, b, a},                 // reversed
        {b, b, b, a, a, negative, negative, b},       // over and over, one new
        {a, aTitle, a, aTitle, aDate, aTime, aDate},  // neighbours one text apart
        {negative, a, b, aTitle, aDate, aTime, a, b}, // the next listed, then back
        {a, aId2, a, aTitle2, a, aDate2, a, aTime2, a, bDate2},
    };
    // The same shapes with the columns of other types.
    struct Columns {
        FieldType id, title, date, time;
    };
    const Columns layouts[] = {
        {FieldType::Int32, FieldType::Unicode, FieldType::Text, FieldType::Int16},
        {FieldType::Int64, FieldType::Text, FieldType::Text, FieldType::Int32},
        {FieldType::Text, FieldType::Unicode, FieldType::Unicode, FieldType::Int64},
    };
    for (const Columns& columns : layouts) {
        RecordSet none("get xxld");
        none.column("id", FieldType::Int32);
        chart->setXXDLData(readSet(none));
        std::vector<std::vector<std::string>> expected; // id, title, date, time, code
        for (const auto& marks : sets) {
            RecordSet set("get xxld");
            set.column("secucode", FieldType::Text).column("id", columns.id).column("title", columns.title);
            set.column("date", columns.date).column("time", columns.time);
            for (const Mark& m : marks) {
                const auto cell = [](FieldType type, std::int64_t n) -> firmsim::Cell {
                    if (type == FieldType::Text) return std::to_string(n);
                    return n;
                };
                set.row({std::string("600000"), cell(columns.id, m.id), m.title, m.date, cell(columns.time, m.time)});
            }
            auto read = readSet(set);
            for (read->fetchFirst(); !read->isEOF(); read->fetchNext()) {
                std::vector<std::string> texts;
                for (const char* name : {"id", "title", "date", "time", "secucode"})
                    texts.push_back(read->toStringWithFieldName(name));
                if (std::find(expected.begin(), expected.end(), texts) == expected.end()) expected.push_back(texts);
            }
            read->fetchFirst();
            chart->setXXDLData(read);
        }
        ASSERT_EQ(chart->xxldArray().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const kpXXLDData marker = chart->xxldArray()[i];
            EXPECT_EQ(marker.xxldID, expected[i][0]) << i;
            EXPECT_EQ(marker.title, expected[i][1]) << i;
            EXPECT_EQ(marker.date, expected[i][2]) << i;
            EXPECT_EQ(marker.time, expected[i][3]) << i;
            EXPECT_EQ(marker.strCode, expected[i][4]) << i;
        }
    }
    EXPECT_EQ(chart->xxldArray()[5].xxldID, "-7");
    EXPECT_EQ(chart->xxldArray()[5].time, "-128");
    manager.resetForTesting();
}

// A set of as many different markers as fit, three 1-byte cells each: the
// chart keeps them within a small multiple of the set's bytes, also when the
// same set comes again.
TEST_F(kpPicCurViewTest, ManyDifferentMarkersAreHeldWithinTheSetsBytes) {
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    auto chart = chartWith(1, {{931, 10, 10, 100}});

    // Columns id, date and time, 8-bit integers; record r holds its three
    // low bytes.
    const std::vector<std::string> names = {"id", "date", "time"};
    const std::uint32_t records = (1u << 20) / 3;
    std::vector<std::uint8_t> body;
    const auto put32 = [&body](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(std::uint8_t(v >> (8 * i)));
    };
    put32(std::uint32_t(names.size()));
    for (std::uint32_t c = 0; c < names.size(); ++c) {
        put32(1);
        put32(1);
        put32(c);
    }
    put32(records);
    for (std::uint32_t r = 0; r < records; ++r)
        for (int c = 0; c < 3; ++c)
            body.push_back(std::uint8_t(r >> (8 * c)));
    std::string text = std::string("0get xxld") + '\0' + '\0';
    for (const auto& n : names)
        text += n + '\0' + '\0';
    put32(std::uint32_t(text.size()));
    body.insert(body.end(), text.begin(), text.end());
    put32(0);

    const std::size_t before = quotetest::heldBytes();
    for (int refresh = 0; refresh < 2; ++refresh) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        ASSERT_TRUE(sets && !sets->empty());
        chart->setXXDLData(sets->front());
        foundation::RunLoop::main().poll(); // a long set is listed over some turns
    }
    const std::size_t held = quotetest::heldBytes() - before;
    ASSERT_EQ(chart->xxldArray().size(), records);
    const auto digits = [](std::uint32_t r, int c) { return std::to_string(int(std::int8_t(r >> (8 * c)))); };
    for (std::uint32_t r : {0u, 1u, 255u, 256u, 65535u, 65536u, records - 1}) {
        const kpXXLDData marker = chart->xxldArray()[r];
        EXPECT_EQ(marker.xxldID, digits(r, 0)) << r;
        EXPECT_EQ(marker.date, digits(r, 1)) << r;
        EXPECT_EQ(marker.time, digits(r, 2)) << r;
    }
    EXPECT_LE(held, markettest::kMostHeldTimes * body.size()) << double(held) / double(body.size());
    manager.resetForTesting();
}


// A long set is listed a turn of the loop at a time into the list a whole
// listing makes, its texts asked a few at a time; the next set, another
// stock or the chart's end while it is listed ends that listing.
TEST_F(kpPicCurViewTest, LongMarkerSetsAreListedOverTurnsUntilTheNextSetOrStock) {
    auto& manager = ZELManager::sharedZELManager();
    manager.resetForTesting();
    manager.setBconnected(true);
    std::size_t sent = 0;
    manager.setSender([&](ZELRequestObserver&, const std::string&, std::uint32_t) { ++sent; });
    struct TurnSeconds {
        ~TurnSeconds() { kpPicCurView::setListingTurnSecondsForTesting(0.04); }
    } restore;
    // 6,000 markers, each named twice out of order; then 20 others.
    const auto marks = [](int records, int kinds, std::int64_t firstId) {
        RecordSet set("get xxld");
        set.column("id", FieldType::Int32).column("time", FieldType::Int32).column("title", FieldType::Text);
        for (int r = 0; r < records; ++r) {
            const std::int64_t id = firstId + std::int64_t(r) * 7919 % kinds;
            set.row({id, std::int64_t{570 + id % 300}, "公告" + std::to_string(id % 7)});
        }
        return readSet(set);
    };
    const auto ids = [](const kpPicCurView& chart) {
        std::vector<std::string> out;
        for (const kpXXLDData& m : chart.xxldArray())
            out.push_back(*m.xxldID + "/" + *m.time + "/" + *m.title);
        return out;
    };
    auto& loop = foundation::RunLoop::main();

    kpPicCurView::setListingTurnSecondsForTesting(1e9);
    auto whole = chartWith(1, {{931, 10, 10, 100}});
    whole->setXXDLData(marks(12000, 6000, 10000));
    EXPECT_FALSE(whole->listingMarkers());
    const auto expected = ids(*whole);
    ASSERT_EQ(expected.size(), 6000u);
    EXPECT_EQ(sent, kpPicCurView::kTextAsksAtOnce);

    kpPicCurView::setListingTurnSecondsForTesting(0);
    // One marker in every record: its text is asked once, however many
    // turns the set takes.
    sent = 0;
    auto one = chartWith(1, {{931, 10, 10, 100}});
    one->setXXDLData(marks(12000, 1, 70000));
    EXPECT_TRUE(one->listingMarkers());
    loop.poll();
    EXPECT_EQ(one->xxldArray().size(), 1u);
    EXPECT_EQ(sent, 1u);

    sent = 0;
    auto chart = chartWith(1, {{931, 10, 10, 100}});
    chart->setXXDLData(marks(12000, 6000, 10000));
    EXPECT_TRUE(chart->listingMarkers());
    EXPECT_GT(chart->xxldArray().size(), 0u);
    EXPECT_LT(chart->xxldArray().size(), 6000u);
    EXPECT_EQ(sent, kpPicCurView::kTextAsksAtOnce);
    loop.poll();
    EXPECT_FALSE(chart->listingMarkers());
    EXPECT_EQ(ids(*chart), expected);
    EXPECT_EQ(sent, kpPicCurView::kTextAsksAtOnce);

    // A short set while a long one is listed: the long one's rest never
    // comes; the short one is listed whole after what was listed.
    chart->setXXDLData(marks(0, 1, 0)); // empty: clears
    chart->setXXDLData(marks(12000, 6000, 10000));
    const std::size_t listedBefore = chart->xxldArray().size();
    chart->setXXDLData(marks(20, 20, 50000));
    EXPECT_FALSE(chart->listingMarkers());
    loop.poll();
    const auto after = ids(*chart);
    ASSERT_EQ(after.size(), listedBefore + 20);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + std::ptrdiff_t(listedBefore), expected.begin()));
    EXPECT_EQ(after[listedBefore].substr(0, 6), "50000/");

    // Another stock while a long set is listed: none of its markers stay.
    chart->setXXDLData(marks(12000, 6000, 10000));
    EXPECT_TRUE(chart->listingMarkers());
    chart->setStock(stockSelf::stockSelfWithCode("600001", 1, 0, std::string("样本二")));
    EXPECT_FALSE(chart->listingMarkers());
    loop.poll();
    EXPECT_TRUE(chart->xxldArray().empty());

    // The chart ends while a long set is listed: no turn comes for it.
    chart->setXXDLData(marks(12000, 6000, 10000));
    EXPECT_TRUE(chart->listingMarkers());
    chart->removeFromSuperview();
    chart.reset();
    loop.poll();
    manager.resetForTesting();
}

} // namespace
} // namespace charttest
