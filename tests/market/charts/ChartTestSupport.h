#pragma once

// Charts fed with the demo market's record sets (made by firmsim's own
// functions, read back through the record-set reader), in a phone window on
// a black page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "firmsim/DemoData.h"
#include "firmsim/charts/DemoCharts.h"
#include "firmsim/charts/DemoQuotes.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpLineGoodsInfo.h"
#include "market/charts/kpPicCurView.h"
#include "market/charts/kpPicHisView.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELStock.h"
#include "shell/GlobalConfig.h"
#include "shell/IndicatorParameters.h"
#include "support/PhoneWindow.h"
#include "ui/Renderer.h"

namespace charttest {

inline std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-chart-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The sets as the client reads them from a reply body.
inline ZELTCRS::List readSets(const std::vector<firmsim::RecordSet>& sets) {
    auto list = ZELTCRS::buildMuTableTCRSWithData(firmsim::joinSets(sets));
    return list ? *list : ZELTCRS::List{};
}

inline std::shared_ptr<ZELTCRS> readSet(const firmsim::RecordSet& set) {
    auto list = readSets({set});
    return list.empty() ? nullptr : list.front();
}

// A quote row of a set's first record: every column a field (packed
// decimals as decimals), as the charts' callers build it.
inline ZELStock rowOf(ZELTCRS& set) {
    ZELStock row;
    row.fields.emplace();
    set.fetchFirst();
    for (int i = 0; i < set.fieldCount(); ++i)
        row.fields->push_back(ZELField{set.getFieldNameAtIndex(i), ZELColumnText(set, i)});
    return row;
}

inline const firmsim::demo::Security& demoStock(const std::string& code, int market) {
    const auto* s = firmsim::demo::find(code, market);
    EXPECT_TRUE(s) << code;
    return *s;
}

// A weekday afternoon on the demo clock: Thursday 2026-12-10, 14:30 in
// GMT+8 (session minute 210).
inline constexpr std::time_t kDemoTime = 1796884200;

class ChartTest : public ::testing::Test {
protected:
    std::unique_ptr<testsupport::PhoneWindow> phone;
    std::shared_ptr<ui::View> page;

    void SetUp() override {
        firmsim::demo::setFixedTime(kDemoTime);
        Settings().systemVersion = 6.1f;
        ResetIndicatorParameters();
        kpPicCurView::resetRotateHintForTesting();
        phone = std::make_unique<testsupport::PhoneWindow>();
        page = ui::View::create<ui::View>(gfx::Rect{0, 20, 320, 460});
        page->setBackgroundColor(gfx::Color::black());
        phone->window->addSubview(page);
    }
    void TearDown() override {
        page.reset();
        phone.reset();
        firmsim::demo::setFixedTime(std::nullopt);
    }

    ui::TestDriver& driver() { return *phone->driver; }

    // The phone turned on its side: a 480 x 320 window.
    void landscape() {
        phone->window->setFrame({0, 0, 480, 320});
        page->setFrame({0, 20, 480, 300});
    }

    // An intraday chart of a demo stock, its data handed over as the detail
    // page does.
    std::shared_ptr<kpPicCurView> intraday(const firmsim::demo::Security& s, gfx::Rect frame = {0, 0, 320, 260}) {
        auto chart = ui::View::create<kpPicCurView>(frame);
        page->addSubview(chart);
        chart->setStock(stockSelf::stockSelfWithCode(s.code, s.market, s.classId, s.name));
        auto sets = readSets(firmsim::demo::intradaySets(s, 0));
        const ZELStock row = rowOf(*sets[0]);
        chart->setGoodsInfo(kpLineGoodsInfo::initWithObject(&row));
        chart->setMinData(sets[1].get());
        chart->updateResult();
        settle();
        return chart;
    }

    // A K-line chart of a demo stock with the answer to its request.
    std::shared_ptr<kpPicHisView> kline(const firmsim::demo::Security& s, std::vector<std::string> indicators,
                                        gfx::Rect frame = {0, 0, 320, 440},
                                        firmsim::demo::Period period = firmsim::demo::Period::Day) {
        auto chart = ui::View::create<kpPicHisView>(frame);
        chart->setBackgroundColor(std::nullopt);
        page->addSubview(chart);
        chart->setStock(stockSelf::stockSelfWithCode(s.code, s.market, s.classId, s.name));
        feed(*chart, firmsim::demo::klineSets(s, period, 120, indicators));
        settle();
        return chart;
    }

    // Hands the sets to the chart as its reply reading does.
    static void feed(kpPicHisView& chart, const std::vector<firmsim::RecordSet>& sets) {
        auto read = readSets(sets);
        const ZELStock row = rowOf(*read[0]);
        chart.setgoodsInfo(kpLineGoodsInfo::initWithObject(&row));
        for (std::size_t i = 2; i < read.size(); ++i)
            chart.setHisData(read[i].get());
        chart.updateResult();
    }

    // Lays the window out and paints it, as a turn of the run loop does.
    void settle() { driver().renderer().render(); }

    // Past the rotation hint's fade, then the picture.
    void shoot(const std::string& name) {
        phone->advance(5);
        std::string error;
        EXPECT_TRUE(driver().renderPng(shotPath(name), &error)) << error;
    }
};

} // namespace charttest
