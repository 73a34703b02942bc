// The K-line chart against the demo server: its request goes out through the
// quote service and its answer is drawn.
#include "support/ClientWait.h"
#include "../GridFirmsimSupport.h"

#include "firmsim/charts/DemoPricePath.h"
#include "market/charts/kpPicHisView.h"

namespace markettest {
namespace {

// Runs kpPicHisView end to end: the chart sends its request, the demo server logs and answers it,
// and the test waits until the bars have arrived. The server's log shows what was asked and the
// chart's own arrays what came back, so both ends are checked. The demo clock is set before the
// base fixture starts and released after it is torn down, so the fixture's whole life runs on one
// fixed time.
class ChartsFirmsimTest : public GridFirmsimTest {
protected:
    void SetUp() override {
        // Read as Unix seconds this is 14:30 at UTC+8, the same 1430 the last bar must carry at
        // the end of the test.
        firmsim::demo::setFixedTime(1796884200);
        GridFirmsimTest::SetUp();
    }
    void TearDown() override {
        GridFirmsimTest::TearDown();
        firmsim::demo::setFixedTime(std::nullopt);
    }
};

TEST_F(ChartsFirmsimTest, KlineChartAsksForItsBarsAndIndicatorAndDrawsThem) {
    Settings().defaultIndicator = 1; // MACD
    auto chart = ui::View::create<kpPicHisView>(gfx::Rect{0, 20, 320, 440});
    phone->window->addSubview(chart);
    chart->setStock(stockSelf::stockSelfWithCode("600114", 2, 0, std::string("华辰科技")));
    chart->sendPackage();
    ASSERT_TRUE(waitFor([&] { return chart->days() == 120; }));
    const auto sent = server.log().entriesFor("31000", "22");
    // One sendPackage makes exactly one request; the assert also guards the reads of sent[0]
    // below.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].envelope.value("code"), "600114.2");
    EXPECT_EQ(sent[0].envelope.value("type"), "513");
    EXPECT_EQ(sent[0].envelope.value("count"), "120");
    EXPECT_EQ(sent[0].envelope.value("techname"), "USEMA|3|5|10|30:USEMACD|12|26|9");
    EXPECT_TRUE(chart->kIndArray().count("MA"));
    EXPECT_EQ(chart->kIndArray().at("MACD").size(), 120u);
    const auto shots = std::filesystem::temp_directory_path() / "quorvel-chart-shots";
    std::filesystem::create_directories(shots);
    std::string error;
    EXPECT_TRUE(phone->driver->renderPng((shots / "kline-firmsim.png").string(), &error)) << error;

    // A period from the picker goes out at once.
    chart->setPeriodIndex(0);
    chart->requestNew();
    // The log still holds the first request, so a size of 2 means one more went out, and index 1
    // is the new one.
    ASSERT_TRUE(testsupport::waitForAnswer([&] { return server.log().entriesFor("31000", "22").size() == 2; }));
    EXPECT_EQ(server.log().entriesFor("31000", "22")[1].envelope.value("type"), "257");
    ASSERT_TRUE(waitFor([&] { return chart->klineArray().back().time == 1430; }));
    Settings().defaultIndicator = 0;
}

} // namespace
} // namespace markettest
