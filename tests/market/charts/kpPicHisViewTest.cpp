// The K-line chart: reading the answer, the window of bars and its levels,
// candle colours, zoom and pinch, the cross-hair, the pane's carousel and
// the pickers, and the hand-back of each answer to the detail page.
#include "ChartTestSupport.h"

#include "market/charts/kpInd_VMA.h"
#include "market/charts/kpIndicators.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsQuote.h"
#include "gfx/Surface.h"
#include "shell/MyColor.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <functional>

namespace charttest {
namespace {

using firmsim::FieldType;
using firmsim::RecordSet;

class Host : public kpShowGoodsHost {
public:
    void setTitleQuoteViewData(ZELTCRS& set) override { quoteSets.push_back(set.RecordsetInfo().value_or("")); }
    void resendPackage(ZELBaseRequest* request, ui::ViewController* controller) override { ++handBacks; }
    std::vector<std::string> quoteSets;
    int handBacks = 0;
};

class Observer : public kpCheckPicViewObserver {
public:
    void checkValueUpdated(const std::string& close, const std::string& price, const std::string& high,
                           const std::string& low, const std::string& zhd) override {
        values = {close, price, high, low, zhd};
    }
    void checkValueReset() override { ++resets; }
    std::vector<std::string> values;
    int resets = 0;
};

class kpPicHisViewTest : public ChartTest {
protected:
    ZELManager& manager = ZELManager::sharedZELManager();
    void SetUp() override {
        ChartTest::SetUp();
        manager.resetForTesting();
        manager.setBconnected(true);
        manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    }
    void TearDown() override {
        manager.resetForTesting();
        ChartTest::TearDown();
    }
    // The chart's last request.
    ZELRequest_kline* lastRequest() {
        return manager.requestQueue().empty()
                   ? nullptr
                   : dynamic_cast<ZELRequest_kline*>(manager.requestQueue().back().get());
    }
    // Answers a request with the sets, as the quote service does.
    static void answer(kpPicHisView& chart, ZELRequest_kline& request, const std::vector<RecordSet>& sets) {
        request.response = ZELReadAnswer(request, readSets(sets));
        chart.responds(request);
    }
    static std::vector<kpDay> bars(const std::vector<std::array<std::int32_t, 4>>& ohlc) {
        std::vector<kpDay> out;
        for (const auto& b : ohlc) {
            kpDay d;
            d.day = 20261201 + std::int32_t(out.size());
            d.open = b[0], d.high = b[1], d.low = b[2], d.close = b[3];
            d.yestodayClose = out.empty() ? b[0] : out.back().close;
            d.volume = 1000;
            out.push_back(d);
        }
        return out;
    }
    gfx::Point inWindow(const ui::View& view, double x, double y) { return view.convertPointTo({x, y}, nullptr); }
};

TEST_F(kpPicHisViewTest, AnswerFillsHeaderBarsAndIndicatorsAndHandsTheRefreshBack) {
    const auto& s = demoStock("600114", 2);
    auto chart = kline(s, {});
    Host host;
    chart->setGoodsController(&host);
    chart->sendPackage();
    ZELRequest_kline* request = lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->strCode, "600114");
    EXPECT_EQ(request->klnPeriod, 0x201);
    EXPECT_EQ(request->count, 120);
    EXPECT_EQ(request->direct, 1);
    EXPECT_EQ(request->ind, chart->getIndType());

    answer(*chart, *request, firmsim::demo::klineSets(s, firmsim::demo::Period::Day, 120, {"AVOLMA", "USEKDJ"}));
    EXPECT_EQ(chart->days(), 120);
    EXPECT_EQ(host.quoteSets, std::vector<std::string>{"hq.zx"});
    EXPECT_EQ(host.handBacks, 1);
    ASSERT_TRUE(chart->goodsInfo());
    EXPECT_EQ(chart->goodsInfo()->magnification(), 1000);
    // The newest bar is today's quote: the list row and the header agree.
    const auto q = firmsim::demo::quoteAt(s, firmsim::demo::sessionMinute());
    EXPECT_EQ(chart->klineArray().back().close, std::int32_t(std::lround(q.last * 1000)));
    EXPECT_EQ(chart->klineArray().back().yestodayClose, std::int32_t(std::lround(s.prevClose * 1000)));
    const auto& dictionary = chart->kIndArray();
    for (const char* key : {"MA", "VMA", "KDJ"}) {
        ASSERT_TRUE(dictionary.count(key)) << key;
        EXPECT_EQ(dictionary.at(key).size(), 120u) << key;
    }
    // The volume bars come from the bars themselves, the averages raw.
    const kpIndData& last = dictionary.at("VMA").back();
    EXPECT_EQ(last.plInd[0], chart->klineArray().back().volume);
    EXPECT_EQ(last.isRise, chart->klineArray().back().close >= chart->klineArray().back().open);
    EXPECT_GT(last.plInd[1], 0);
    EXPECT_EQ(last.nIsTechCorrect, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
}

TEST_F(kpPicHisViewTest, IndicatorValuesAreScaledAndMissingOnesFlagged) {
    auto chart = kline(demoStock("600114", 2), {});
    RecordSet kdj("USEKDJ");
    kdj.column("USEKDJ0", FieldType::Packed).column("USEKDJ1", FieldType::Packed).column("USEKDJ2", FieldType::Packed);
    kdj.row({firmsim::packDecimal(55.3, 3), std::int64_t{999999999}, firmsim::packDecimal(-12.5, 1)});
    chart->setHisData(readSet(kdj).get());
    const kpIndData& v = chart->kIndArray().at("KDJ").at(0);
    EXPECT_EQ(v.plInd[0], 55300);
    EXPECT_EQ(v.nIsTechCorrect[0], 1);
    EXPECT_EQ(v.nIsTechCorrect[1], 0);
    EXPECT_EQ(v.plInd[2], -12500);
}

// A bar takes each figure from the column of its name, wherever the answer
// puts that column, and each bar from its own record.
TEST_F(kpPicHisViewTest, EachBarTakesEveryFigureFromItsOwnColumn) {
    auto chart = kline(demoStock("600114", 2), {});
    ASSERT_EQ(chart->goodsInfo()->magnification(), 1000);
    RecordSet bars("hq.kx");
    bars.column("cjje", FieldType::Int64).column("zdcj", FieldType::Packed).column("hqtm", FieldType::Int32);
    bars.column("zgcj", FieldType::Packed).column("zrsp", FieldType::Packed).column("cjsl", FieldType::Int64);
    bars.column("jrkp", FieldType::Packed).column("hqda", FieldType::Int32).column("zjcj", FieldType::Packed);
    using firmsim::packDecimal;
    bars.row({std::int64_t{777000}, packDecimal(9.81, 2), std::int64_t{1030}, packDecimal(10.42, 2),
              packDecimal(10.05, 2), std::int64_t{5500}, packDecimal(10.11, 2), std::int64_t{20261208},
              packDecimal(10.23, 2)});
    bars.row({std::int64_t{888000}, packDecimal(10.01, 2), std::int64_t{1100}, packDecimal(10.62, 2),
              packDecimal(10.23, 2), std::int64_t{6600}, packDecimal(10.24, 2), std::int64_t{20261209},
              packDecimal(10.35, 2)});
    chart->setHisData(readSet(bars).get());
    const auto& read = chart->klineArray();
    ASSERT_EQ(read.size(), 2u);
    const kpDay expected[] = {{20261208, 1030, 10110, 10420, 9810, 10230, 10050, 5500, 777000},
                              {20261209, 1100, 10240, 10620, 10010, 10350, 10230, 6600, 888000}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].day, expected[i].day);
        EXPECT_EQ(read[i].time, expected[i].time);
        EXPECT_EQ(read[i].open, expected[i].open);
        EXPECT_EQ(read[i].high, expected[i].high);
        EXPECT_EQ(read[i].low, expected[i].low);
        EXPECT_EQ(read[i].close, expected[i].close);
        EXPECT_EQ(read[i].yestodayClose, expected[i].yestodayClose);
        EXPECT_EQ(read[i].volume, expected[i].volume);
        EXPECT_EQ(read[i].amount, expected[i].amount);
    }
}

// Volumes and amounts come in 64-bit columns: a bar keeps them whole past
// 32 bits, and the volume pane takes the same figures and the averages.
TEST_F(kpPicHisViewTest, VolumesAndAmountsPastThirtyTwoBitsStayWhole) {
    auto chart = kline(demoStock("600114", 2), {});
    using firmsim::packDecimal;
    struct Figures {
        std::int64_t volume, amount, average;
    };
    const Figures figures[] = {{3000000000, 3000000000, 3000000000},
                               {4294967296 + 5, 40000000000123, 2147483648},
                               {2147483647, -3000000000, 1}};
    RecordSet bars("hq.kx");
    bars.column("hqda", FieldType::Int32).column("jrkp", FieldType::Packed).column("zjcj", FieldType::Packed);
    bars.column("cjsl", FieldType::Int64).column("cjje", FieldType::Int64);
    RecordSet averages("AVOLMA");
    averages.column("AVOLMA0", FieldType::Int64).column("AVOLMA1", FieldType::Int64);
    averages.column("AVOLMA2", FieldType::Int64);
    for (const Figures& f : figures) {
        bars.row({std::int64_t{20261208}, packDecimal(10.11, 2), packDecimal(10.23, 2), f.volume, f.amount});
        averages.row({f.average, f.average + 1, f.average + 2});
    }
    chart->setHisData(readSet(bars).get());
    chart->setHisData(readSet(averages).get());
    const auto& read = chart->klineArray();
    ASSERT_EQ(read.size(), std::size(figures));
    const kpIndList& volumes = chart->kIndArray().at("VMA");
    ASSERT_EQ(volumes.size(), std::size(figures));
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].volume, figures[i].volume);
        EXPECT_EQ(read[i].amount, figures[i].amount);
        EXPECT_EQ(volumes[i].plInd, (std::array<std::int64_t, 4>{figures[i].volume, figures[i].average,
                                                                  figures[i].average + 1, figures[i].average + 2}));
    }
}

// The volume pane's title row: "MA5=" shows the answer's first average
// column and "MA10=" its second, each in lots; the third is carried only.
TEST_F(kpPicHisViewTest, VolumeAveragesShowEachItsOwnColumn) {
    auto chart = kline(demoStock("600114", 2), {});
    RecordSet averages("AVOLMA");
    averages.column("AVOLMA0", FieldType::Int64).column("AVOLMA1", FieldType::Int64);
    averages.column("AVOLMA2", FieldType::Int64);
    averages.row({std::int64_t{123400}, std::int64_t{567800}, std::int64_t{999900}});
    chart->setHisData(readSet(averages).get());
    struct TitledVolume : kpInd_VMA {
        using kpInd_VMA::titleTexts;
    } volume;
    volume.setKIndArray(std::make_shared<const kpIndDictionary>(chart->kIndArray()));
    volume.setField(10);
    const auto texts = volume.titleTexts(0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], "MA5=1234 ");
    EXPECT_EQ(texts[3], "MA10=5678 ");
}

TEST_F(kpPicHisViewTest, ForeignErrorAndFailedAnswers) {
    const auto& s = demoStock("600114", 2);
    auto chart = kline(s, {});
    Host host;
    chart->setGoodsController(&host);
    const std::int32_t before = chart->days();

    // Another stock's answer (asked while the chart showed that one):
    // dropped, no hand-back.
    chart->sendPackage();
    ZELRequest_kline* request = lastRequest();
    request->strCode = "600100";
    request->subject = "600100.2";
    answer(*chart, *request, firmsim::demo::klineSets(demoStock("600100", 2), firmsim::demo::Period::Day, 30, {}));
    EXPECT_EQ(chart->days(), before);
    EXPECT_EQ(host.handBacks, 0);

    // An error set after the header: the header applies, the rest not.
    chart->sendPackage();
    request = lastRequest();
    auto sets = firmsim::demo::klineSets(s, firmsim::demo::Period::Day, 30, {});
    sets.insert(sets.begin() + 2, RecordSet::error("行情服务忙"));
    answer(*chart, *request, sets);
    EXPECT_EQ(chart->days(), before);
    EXPECT_EQ(host.handBacks, 0);

    // A failed answer still hands the refresh back.
    chart->sendPackage();
    request = lastRequest();
    request->response = ZELBaseResponse::failure("请求超时");
    chart->responds(*request);
    EXPECT_EQ(host.handBacks, 1);
}

// In an outage the chart used to be an empty grid with "0" levels and no
// word of the network; then its words were never drawn: the customer saw an
// empty grid while loading and nothing when the answer failed. Read on the
// screen: white text in the middle of the price area.
TEST_F(kpPicHisViewTest, WithoutBarsItSaysWhy) {
    const auto& s = demoStock("600114", 2);
    auto chart = ui::View::create<kpPicHisView>(gfx::Rect{0, 0, 320, 300});
    chart->setBackgroundColor(std::nullopt);
    page->addSubview(chart);
    // The white pixels of the price area's middle strip, where the words
    // stand, by device pixel row.
    auto words = [&] {
        settle();
        const gfx::Surface& surface = driver().renderer().surface();
        std::vector<int> white;
        const std::int32_t mid = (chart->topP + chart->bottomP) / 2;
        for (std::int32_t y = 2 * (mid - 12); y < 2 * (mid + 12); ++y) {
            int count = 0;
            for (std::int32_t x = 2 * (chart->left + 1); x < 2 * chart->right; ++x) {
                const gfx::Color px = surface.pixelAt(inWindow(*chart, x / 2.0, y / 2.0));
                if (px.r > 0.9 && px.g > 0.9 && px.b > 0.9) ++count;
            }
            white.push_back(count);
        }
        return white;
    };
    // Lit pixels left of the indicator pane's axis, where its scale stands.
    auto paneScale = [&] {
        settle();
        const gfx::Surface& surface = driver().renderer().surface();
        int lit = 0;
        for (std::int32_t y = 2 * (chart->bottomP + 16); y < 2 * (chart->bottomV - 2); ++y)
            for (std::int32_t x = 4; x < 2 * (chart->left - 3); ++x) {
                const gfx::Color px = surface.pixelAt(inWindow(*chart, x / 2.0, y / 2.0));
                if (px.r + px.g + px.b > 0.6) ++lit;
            }
        return lit;
    };
    auto any = [](const std::vector<int>& rows) {
        return std::any_of(rows.begin(), rows.end(), [](int n) { return n > 0; });
    };
    EXPECT_FALSE(any(words())); // no stock, nothing to say
    chart->setStock(stockSelf::stockSelfWithCode(s.code, s.market, 0, s.name));
    EXPECT_EQ(chart->statusText(), kpPicHisView::kLoadingText);
    const auto loading = words();
    EXPECT_TRUE(any(loading));
    EXPECT_EQ(paneScale(), 0); // no "0" levels without values
    chart->sendPackage();
    ZELRequest_kline* request = lastRequest();
    ASSERT_NE(request, nullptr);
    request->response = ZELBaseResponse::failure("请求超时");
    chart->responds(*request);
    EXPECT_EQ(chart->statusText(), kpPicHisView::kFailedText);
    const auto failed = words();
    EXPECT_TRUE(any(failed));
    EXPECT_NE(failed, loading);
    EXPECT_EQ(paneScale(), 0);
    shoot("kline-failed.png");

    chart->sendPackage();
    answer(*chart, *lastRequest(), firmsim::demo::klineSets(s, firmsim::demo::Period::Day, 30, {"AVOLMA"}));
    ASSERT_EQ(chart->days(), 30);
    EXPECT_EQ(chart->statusText(), "");
    EXPECT_GT(paneScale(), 0);
}

// After 600114's K-line, a stock whose answer brought an empty bar set kept
// 600114's bars on screen under its own name; a new period did the same.
// The bar set replaces the bars, and a new stock or period forgets them
// until its answer comes. An answer without bars used to leave the chart
// saying it was loading for good.
TEST_F(kpPicHisViewTest, NoBarsOfAnotherStockOrPeriodAreEverShown) {
    const auto& s = demoStock("600114", 2);
    const auto& other = demoStock("600100", 2);
    struct Case {
        const char* name;
        const firmsim::demo::Security& answered;
        std::function<void(kpPicHisView&)> change; // null: the same stock and period
    } cases[] = {
        {"same stock and period", s, nullptr},
        {"another stock", other,
         [&](kpPicHisView& chart) {
             // As the detail page steps: the chart is cleaned, then the
             // K-line page hands it the new stock.
             chart.cleanStockInfo();
             chart.setStock(stockSelf::stockSelfWithCode(other.code, other.market, other.classId, other.name));
         }},
        {"another period", s, [](kpPicHisView& chart) { chart.setPeriodIndex(5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = kline(s, {"USEMACD"});
        ASSERT_EQ(chart->days(), 120);
        if (c.change) {
            c.change(*chart);
            // Before the answer: nothing of 600114's day bars is left.
            EXPECT_EQ(chart->days(), 0);
            EXPECT_TRUE(chart->klineArray().empty());
            EXPECT_TRUE(chart->kIndArray().empty());
            EXPECT_EQ(chart->axePrice, (std::array<std::int32_t, 5>{}));
            EXPECT_EQ(chart->statusText(), kpPicHisView::kLoadingText);
        }
        // The answer's bar set has no rows: the chart holds none.
        chart->sendPackage();
        ZELRequest_kline* request = lastRequest();
        ASSERT_NE(request, nullptr);
        auto sets = firmsim::demo::klineSets(c.answered, firmsim::demo::Period::Day, 30, {"USEMACD"});
        RecordSet noBars("hq.kx");
        noBars.column("hqda", FieldType::Int32).column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed);
        sets[2] = noBars;
        answer(*chart, *request, sets);
        EXPECT_EQ(chart->days(), 0);
        EXPECT_TRUE(chart->klineArray().empty());
        EXPECT_EQ(chart->axePrice, (std::array<std::int32_t, 5>{}));
        EXPECT_EQ(chart->last(), 0);
        // It says it has none, not that it is still loading.
        EXPECT_EQ(chart->statusText(), kpPicHisView::kNoBarsText);
        // No candle is drawn: neither colour appears in the price area.
        settle();
        const gfx::Surface& surface = driver().renderer().surface();
        int candles = 0;
        for (std::int32_t y = chart->topP + 1; y < chart->bottomP; y += 1)
            for (std::int32_t x = chart->left + 1; x < chart->right; x += 1) {
                const gfx::Point p = inWindow(*chart, x, y);
                const gfx::Color px = surface.pixel(int(p.x * 2), int(p.y * 2)).withAlpha(1);
                for (const gfx::Color& k : {MyColor::rgbRise(), MyColor::rgbPicFall()})
                    if (std::abs(px.r - k.r) < 0.02 && std::abs(px.g - k.g) < 0.02 && std::abs(px.b - k.b) < 0.02)
                        ++candles;
            }
        EXPECT_EQ(candles, 0);
        chart->removeFromSuperview();
    }
}

// 周线 then 月线 while the week's answer was on its way: the week's bars
// were drawn under the highlighted 月线, and a late week answer replaced the
// month's. An answer is drawn only when it answers what the chart asks now:
// its stock, its period and its indicator.
TEST_F(kpPicHisViewTest, OnlyTheAnswerToWhatTheChartAsksNowIsDrawn) {
    using firmsim::demo::Period;
    const auto& s = demoStock("600114", 2);
    const auto& other = demoStock("600100", 2);
    struct Case {
        const char* name;
        std::function<void(kpPicHisView&)> change;
        const firmsim::demo::Security& asked;
        Period period;
        std::int32_t daysBeforeItsAnswer; // what the chart holds meanwhile
    } cases[] = {
        {"周线 then 月线", [](kpPicHisView& chart) { chart.setPeriodIndex(6); }, s, Period::Month, 0},
        {"another indicator", [](kpPicHisView& chart) { chart.setIndTypeIndex(2); }, s, Period::Week, 120},
        {"another stock",
         [&](kpPicHisView& chart) {
             chart.setStock(stockSelf::stockSelfWithCode(other.code, other.market, other.classId, other.name));
         },
         other, Period::Week, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().defaultIndicator = 1;
        auto chart = ui::View::create<kpPicHisView>(gfx::Rect{0, 0, 320, 440});
        page->addSubview(chart);
        chart->setStock(stockSelf::stockSelfWithCode(s.code, s.market, s.classId, s.name));
        chart->setPeriodIndex(5);
        feed(*chart, firmsim::demo::klineSets(s, Period::Week, 120, {"USEMACD"}));
        ASSERT_EQ(chart->days(), 120);
        Host host;
        chart->setGoodsController(&host);
        // Two requests out for the week: one will be answered, one fail.
        chart->sendPackage();
        auto weekAnswered = std::static_pointer_cast<ZELRequest_kline>(manager.requestQueue().back());
        chart->sendPackage();
        auto weekFailed = std::static_pointer_cast<ZELRequest_kline>(manager.requestQueue().back());
        ASSERT_EQ(weekAnswered->klnPeriod, 0x301);

        c.change(*chart);
        chart->requestNew();
        ZELRequest_kline* asked = lastRequest();
        ASSERT_NE(asked, weekAnswered.get());

        // The old question's answer comes first: nothing of it is drawn,
        // and it hands no refresh back (the new request is out).
        answer(*chart, *weekAnswered, firmsim::demo::klineSets(s, Period::Week, 30, {"USEMACD"}));
        EXPECT_EQ(chart->days(), c.daysBeforeItsAnswer);
        EXPECT_EQ(host.handBacks, 0);
        if (c.daysBeforeItsAnswer == 0) {
            EXPECT_TRUE(chart->kIndArray().empty());
        }

        answer(*chart, *asked, firmsim::demo::klineSets(c.asked, c.period, 60, {"USEKDJ"}));
        EXPECT_EQ(chart->days(), 60);
        EXPECT_EQ(host.handBacks, 1);
        const std::vector<kpDay> shown = chart->klineArray();

        // The old question's answers that come last change nothing either.
        answer(*chart, *weekAnswered, firmsim::demo::klineSets(s, Period::Week, 30, {"USEMACD"}));
        weekFailed->response = ZELBaseResponse::failure("请求超时");
        chart->responds(*weekFailed);
        EXPECT_EQ(chart->days(), 60);
        EXPECT_EQ(chart->klineArray().size(), shown.size());
        if (!shown.empty() && chart->klineArray().size() == shown.size()) {
            EXPECT_EQ(chart->klineArray().front().day, shown.front().day);
            EXPECT_EQ(chart->klineArray().back().close, shown.back().close);
        }
        EXPECT_EQ(chart->statusText(), "");
        EXPECT_EQ(host.handBacks, 1);
        chart->setGoodsController(nullptr);
        chart->removeFromSuperview();
        manager.removeObserver(chart.get());
    }
    Settings().defaultIndicator = 0;
}

// The window holds as many bars as fit at the bar's width, less two: the
// zoom buttons lie over the top of the price area and take no room.
TEST_F(kpPicHisViewTest, WindowOfBarsAtEachWidth) {
    auto chart = kline(demoStock("600114", 2), {});
    ASSERT_EQ(chart->left, 61);
    ASSERT_EQ(chart->right, 319);
    struct Case {
        int zoom; // steps in (+) or out (-) from 6
        std::int32_t width, pages, first, last;
    } cases[] = {
        {0, 6, 41, 79, 120},
        {2, 10, 23, 97, 120},
        {-2, 2, 127, 0, 120}, // all 120 from the first
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.zoom; ++i)
            chart->zoomIn();
        for (int i = 0; i < -c.zoom; ++i)
            chart->zoomOut();
        EXPECT_EQ(chart->widthPerDay(), c.width);
        EXPECT_EQ(chart->pages, c.pages) << c.width;
        EXPECT_EQ(chart->first, c.first) << c.width;
        EXPECT_EQ(chart->last(), c.last) << c.width;
        for (int i = 0; i < c.zoom; ++i)
            chart->zoomOut();
        for (int i = 0; i < -c.zoom; ++i)
            chart->zoomIn();
    }
    for (auto [tag, x] : {std::pair{kpPicHisView::kZoomInTag, chart->right - 80},
                          std::pair{kpPicHisView::kZoomOutTag, chart->right - 30}}) {
        const auto* button = chart->viewWithTag(tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frame(), (gfx::Rect{double(x), double(chart->topP - 13), 26, 26})) << tag;
    }
}

TEST_F(kpPicHisViewTest, FlatRangeSpansFortyUnits) {
    auto chart = kline(demoStock("600114", 2), {});
    // A stock flat at 5.000 for the whole window spans 40 price units.
    chart->setKIndArray({});
    chart->setKlineArray(bars(std::vector<std::array<std::int32_t, 4>>(60, {5000, 5000, 5000, 5000})));
    chart->updateResult();
    EXPECT_EQ(chart->axePrice, (std::array<std::int32_t, 5>{5040, 5030, 5020, 5010, 5000}));
}

TEST_F(kpPicHisViewTest, ZoomStopsAtItsLimitsAndAPinchStepsOnce) {
    auto chart = kline(demoStock("600114", 2), {});
    for (int i = 0; i < 3; ++i)
        chart->zoomIn();
    EXPECT_EQ(chart->widthPerDay(), 10);
    for (int i = 0; i < 5; ++i)
        chart->zoomOut();
    EXPECT_EQ(chart->widthPerDay(), 2);

    // Back to 6 by the buttons.
    driver().tap(driver().findByTag(kpPicHisView::kZoomInTag));
    driver().tap(driver().findByTag(kpPicHisView::kZoomInTag));
    EXPECT_EQ(chart->widthPerDay(), 6);
    // Fingers spreading by 50 points in one move: one step in; each pinch
    // is measured from where it starts.
    const gfx::Point centre = inWindow(*chart, 190, 120);
    driver().pinch(centre, 100, 200, 2);
    EXPECT_EQ(chart->widthPerDay(), 8);
    driver().pinch(centre, 200, 150, 2);
    EXPECT_EQ(chart->widthPerDay(), 6);
    driver().pinch(centre, 100, 110, 2);
    EXPECT_EQ(chart->widthPerDay(), 6);
}

TEST_F(kpPicHisViewTest, CandlesAreRedHollowUpCyanFilledDownAndALineWhenFlat) {
    auto chart = kline(demoStock("600114", 2), {});
    chart->setKIndArray({});
    // A rising, a falling and a flat bar.
    chart->setKlineArray(bars({{10000, 10600, 9900, 10500}, {10500, 10550, 9950, 10050}, {10050, 10300, 9800, 10050}}));
    chart->updateResult();
    settle();
    const gfx::Surface& surface = driver().renderer().surface();
    auto colourAt = [&](std::int32_t x, std::int32_t y) {
        const gfx::Point p = inWindow(*chart, x, y);
        return surface.pixel(int(p.x * 2), int(p.y * 2)).withAlpha(1);
    };
    auto near = [](gfx::Color a, gfx::Color b) {
        return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
    };
    const std::int32_t half = chart->widthPerDay() / 2 - 1;
    // Rising: the body's edge in red, its inside empty.
    const std::int32_t x0 = chart->pos2X(0), yMid0 = (chart->price2Y(10000) + chart->price2Y(10500)) / 2;
    EXPECT_TRUE(near(colourAt(x0 - half, yMid0), MyColor::rgbRise()));
    EXPECT_FALSE(near(colourAt(x0, yMid0), MyColor::rgbRise()));
    // Falling: filled.
    const std::int32_t x1 = chart->pos2X(1), yMid1 = (chart->price2Y(10500) + chart->price2Y(10050)) / 2;
    EXPECT_TRUE(near(colourAt(x1 - 1, yMid1), MyColor::rgbPicFall()));
    // Flat: a red line across at the close.
    const std::int32_t x2 = chart->pos2X(2);
    EXPECT_TRUE(near(colourAt(x2 + half, chart->price2Y(10050)), MyColor::rgbRise()));
    shoot("kline-candles.png");
}

TEST_F(kpPicHisViewTest, CrossHairReportsTheBarAndItsDate) {
    auto chart = kline(demoStock("600114", 2), {"USEMACD"});
    Observer observer;
    chart->setCheckObserver(&observer);
    const std::int32_t bar = 100;
    const gfx::Point p = inWindow(*chart, chart->pos2X(bar - chart->first), chart->topP + 40);
    driver().touchDown(p);
    ASSERT_EQ(chart->checkPos, bar);
    const kpDay& day = chart->klineArray()[bar];
    char close[16];
    std::snprintf(close, sizeof close, "%.2f", day.close / 1000.0);
    ASSERT_EQ(observer.values.size(), 5u);
    EXPECT_EQ(observer.values[1], close);
    auto* date = dynamic_cast<ui::Label*>(driver().findByTag(kpPicHisView::kCheckLabelTag));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text().size(), 6u);
    EXPECT_EQ(date->text(), std::to_string(day.day).substr(2));
    // The date stands where the zoom buttons are: they make way for it.
    auto* zoomIn = driver().findByTag(kpPicHisView::kZoomInTag);
    auto* zoomOut = driver().findByTag(kpPicHisView::kZoomOutTag);
    EXPECT_TRUE(zoomIn->isHidden() && zoomOut->isHidden());
    EXPECT_LE(date->frame().maxX(), chart->bounds().width());
    EXPECT_EQ(chart->scrollView().page(1).checkPos, bar);
    driver().touchUp(p);
    EXPECT_EQ(observer.resets, 1);
    EXPECT_TRUE(date->isHidden());
    EXPECT_FALSE(zoomIn->isHidden() || zoomOut->isHidden());
    EXPECT_EQ(chart->scrollView().page(1).checkPos, -1);
}

TEST_F(kpPicHisViewTest, MovingTheCrossHairRepaintsOnlyTheOverlay) {
    class Counting : public kpPicHisView {
    public:
        using kpPicHisView::kpPicHisView;
        void drawRect(gfx::Context& c, const gfx::Rect& r) override {
            ++draws;
            kpPicHisView::drawRect(c, r);
        }
        int draws = 0;
    };
    const auto& s = demoStock("600114", 2);
    auto chart = ui::View::create<Counting>(gfx::Rect{0, 0, 320, 440});
    page->addSubview(chart);
    chart->setStock(stockSelf::stockSelfWithCode(s.code, s.market, s.classId, s.name));
    feed(*chart, firmsim::demo::klineSets(s, firmsim::demo::Period::Day, 120, {"USEMACD"}));
    settle();
    driver().touchDown(inWindow(*chart, chart->pos2X(10), chart->topP + 30));
    settle();
    const int draws = chart->draws;
    for (int i = 11; i < 20; ++i) {
        driver().touchMove(inWindow(*chart, chart->pos2X(i), chart->topP + 30));
        EXPECT_FALSE(driver().renderer().render().empty());
    }
    EXPECT_EQ(chart->draws, draws);
    driver().touchUp(inWindow(*chart, chart->pos2X(19), chart->topP + 30));
}

TEST_F(kpPicHisViewTest, SwipingThePaneStepsThroughTheIndicatorsInARing) {
    Settings().defaultIndicator = 0;
    auto chart = kline(demoStock("600114", 2), {});
    EXPECT_EQ(chart->getIndTypeIndex(), 0);
    auto* title = dynamic_cast<ui::Button*>(driver().findByTag(kpPicHisView::kIndicatorButtonTag));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->displayedText(), "VMA");
    kpIndScrollView& pane = chart->scrollView();
    const gfx::Point middle = inWindow(*chart, 160, pane.frame().y() + pane.frame().height() / 2);
    // The finger moves right: the previous page, "SAR".
    driver().drag(middle, {middle.x + 150, middle.y});
    phone->advance(1);
    EXPECT_EQ(chart->getIndTypeIndex(), 9);
    EXPECT_EQ(title->displayedText(), "SAR");
    ASSERT_TRUE(lastRequest());
    EXPECT_EQ(lastRequest()->ind, 10);
    EXPECT_EQ(pane.contentOffset().x, pane.bounds().width());
    // And left twice: VMA, then MACD.
    for (int i = 0; i < 2; ++i) {
        driver().drag(middle, {middle.x - 150, middle.y});
        phone->advance(1);
    }
    EXPECT_EQ(chart->getIndTypeIndex(), 1);
    EXPECT_EQ(title->displayedText(), "MACD");
    EXPECT_EQ(lastRequest()->ind, 2);
    EXPECT_EQ(pane.page(0).ind()->indType(), 1);
    EXPECT_EQ(pane.page(2).ind()->indType(), 3);
}

TEST_F(kpPicHisViewTest, PickersChooseThePeriodAndTheIndicator) {
    auto chart = kline(demoStock("600114", 2), {});
    EXPECT_TRUE(driver().tap(driver().findByTag(kpPicHisView::kPeriodButtonTag)));
    ASSERT_TRUE(chart->picker());
    EXPECT_EQ(driver().modals().back().title, "选择周期");
    shoot("kline-period-picker.png");
    // (The picker shares its tag with the zoom-in button.)
    auto* wheel = driver().find<ui::PickerView>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->selectedRowInComponent(0), 4);
    chart->didSelectRow(*wheel, 5, 0);
    chart->datePickerDoneClick(kpPicHisView::kPeriodPicker);
    EXPECT_FALSE(chart->picker());
    EXPECT_EQ(chart->getPeriodIndex(), 5);
    EXPECT_EQ(driver().findByTag(kpPicHisView::kPeriodButtonTag)->displayedText(), "周线");
    ASSERT_TRUE(lastRequest());
    EXPECT_EQ(lastRequest()->klnPeriod, 0x301);

    chart->changeIndex();
    EXPECT_EQ(driver().modals().back().title, "选择指标");
    auto* indicators = driver().find<ui::PickerView>();
    ASSERT_TRUE(indicators);
    EXPECT_EQ(indicators->numberOfRowsInComponent(0), 10);
    EXPECT_EQ(indicators->titleForRow(3, 0), "RSI");
    chart->didSelectRow(*indicators, 3, 0);
    chart->datePickerDoneClick(kpPicHisView::kIndicatorPicker);
    EXPECT_EQ(chart->getIndTypeIndex(), 3);
    EXPECT_EQ(driver().findByTag(kpPicHisView::kIndicatorButtonTag)->displayedText(), "RSI");
    EXPECT_EQ(chart->scrollView().page(1).ind()->indType(), 4);
    EXPECT_EQ(lastRequest()->ind, 4);
}

// Each period asks for its own bars: the high byte the unit (five minutes,
// day, week, month), the low byte the multiple.
TEST_F(kpPicHisViewTest, EachPeriodAsksForItsOwnCode) {
    auto chart = kline(demoStock("600114", 2), {});
    const struct {
        const char* title;
        std::int32_t code;
    } periods[] = {{"5分", 0x101},  {"15分", 0x103}, {"30分", 0x106}, {"60分", 0x10c},
                   {"日线", 0x201}, {"周线", 0x301}, {"月线", 0x401}};
    for (std::int32_t index = 6; index >= 0; --index) {
        SCOPED_TRACE(periods[index].title);
        chart->setPeriodIndex(index);
        chart->sendPackage();
        ASSERT_TRUE(lastRequest());
        EXPECT_EQ(lastRequest()->klnPeriod, periods[index].code);
        EXPECT_EQ(driver().findByTag(kpPicHisView::kPeriodButtonTag)->displayedText(), periods[index].title);
    }
}

TEST_F(kpPicHisViewTest, LandscapeHidesThePickersButtons) {
    landscape();
    auto chart = kline(demoStock("600114", 2), {}, {0, 0, 480, 300});
    chart->setPortraitSource([] { return false; });
    chart->setNeedsLayout();
    settle();
    for (int tag : {100, 101, 102, 103})
        EXPECT_TRUE(chart->viewWithTag(tag)->isHidden()) << tag;
    EXPECT_EQ(chart->bottomV, chart->bottom - 6);
}

} // namespace
} // namespace charttest
