// Each chart drawn with the demo market's data, written as PNG for a look.
#include "ChartTestSupport.h"

#include "market/charts/kpSimplePicCurView.h"
#include "quote/ZELBaseResponse.h"

namespace charttest {
namespace {

using firmsim::demo::Period;

class ChartShotsTest : public ChartTest {};

TEST_F(ChartShotsTest, IntradayChart) {
    auto chart = intraday(demoStock("600128", 2));
    shoot("intraday.png");
    // The demo clock stands at session minute 210: 120 minutes in the morning and 90 from 13:00 to
    // 14:30. Minutes 0 to 210, both counted, make 211 points.
    EXPECT_EQ(chart->getDataSize(), 211);
}

TEST_F(ChartShotsTest, IntradayIndexWithCursorInLandscape) {
    // The page is widened first, so the 480 wide chart fits into it.
    landscape();
    auto chart = intraday(demoStock("000001", 2), {0, 0, 480, 280});
    chart->setPortraitSource([] { return false; });
    // The finger stays down while the picture is taken, as the cursor belongs to the touch; it is
    // lifted only afterwards.
    driver().touchDown({120, 100});
    shoot("intraday-landscape-cursor.png");
    driver().touchUp({120, 100});
}

TEST_F(ChartShotsTest, KlineChartWithEachIndicator) {
    const auto& s = demoStock("600100", 2);
    auto chart = kline(s, firmsim::demo::paneIndicatorSets());
    shoot("kline-day-vma.png");
    // Index 0 is the pane shown at the start and was drawn above, so the loop begins at 1.
    for (int index = 1; index < 10; ++index) {
        chart->setIndTypeIndex(index);
        shoot("kline-day-ind" + std::to_string(index) + ".png");
    }
}

TEST_F(ChartShotsTest, KlineZoomedOutWithCursor) {
    auto chart = kline(demoStock("000001", 2), {"USEMACD"});
    chart->setIndTypeIndex(1);
    chart->zoomOut();
    chart->zoomOut();
    // Paints the zoomed chart before the touch, so the cursor is placed on the new spacing of the
    // days.
    settle();
    driver().touchDown({200, 120});
    shoot("kline-zoomed-out-cursor.png");
    driver().touchUp({200, 120});
}

TEST_F(ChartShotsTest, KlineMinutePeriodInLandscape) {
    landscape();
    auto chart = kline(demoStock("600114", 2), {"USEKDJ"}, {0, 0, 480, 300}, Period::Min5);
    chart->setPortraitSource([] { return false; });
    chart->setPeriodIndex(0);
    chart->setIndTypeIndex(2);
    // Asks for a new layout, so that settle() applies the settings made since kline() last painted
    // the chart.
    chart->setNeedsLayout();
    settle();
    driver().touchDown({300, 100});
    shoot("kline-5min-landscape-cursor.png");
    driver().touchUp({300, 100});
}

TEST_F(ChartShotsTest, MiniChart) {
    const auto& s = demoStock("600100", 2);
    auto sets = readSets({firmsim::demo::quoteRow(s, 210, "hq.zx"), firmsim::demo::minuteSet(s, 210)});
    ZELStock row = rowOf(*sets[0]);
    // The list of minutes is optional and absent in a row from rowOf, so it must be created before
    // the first push_back.
    row.simplekmins.emplace();
    const std::int32_t m = 1000;
    sets[1]->fetchFirst();
    // The body runs before fetchNext is asked, so the minute set must hold at least one record.
    do {
        ZELSimplekmin k;
        // Prices are stored as whole numbers scaled by the magnification: 4.5 becomes 4500. The
        // close below adds 0.5 before it is cut off, which rounds it to the nearest unit.
        k.priceValue = std::int64_t(std::strtof(ZELColumnText(*sets[1], 1).c_str(), nullptr) * m);
        k.avgPriceValue = k.priceValue;
        k.magnification = m;
        k.closeValue = std::int64_t(s.prevClose * m + 0.5);
        row.simplekmins->push_back(k);
    } while (sets[1]->fetchNext());
    auto mini = ui::View::create<kpSimplePicCurView>();
    mini->setFrame({78, 5, 80, 46});
    page->addSubview(mini);
    // The chart is given the address of a local row, which stays alive until the picture is
    // written.
    mini->setKlnMinsResult(&row);
    mini->updateResult();
    shoot("mini.png");
}

} // namespace
} // namespace charttest
