#pragma once

// The stock detail page against the demo server: a logged-on quote service,
// a phone window and the page pushed on a navigation stack.
#include "../GridFirmsimSupport.h"

#include "firmsim/charts/DemoPricePath.h"
#include "foundation/Format.h"
#include "market/charts/kpLocalData.h"
#include "market/charts/kpPicCurView.h"
#include "market/detail/kpPicCurController.h"
#include "market/kpShowGoodsController.h"
#include "shell/TradingSession.h"

namespace markettest {

class DetailPageTest : public GridFirmsimTest {
protected:
    std::shared_ptr<kpShowGoodsController> page;
    std::shared_ptr<kpNavigationController> nav;

    void SetUp() override {
        firmsim::demo::setFixedTime(1796884200);
        GridFirmsimTest::SetUp();
        kpLocalData::clearEntries();
        kpPicCurView::resetRotateHintForTesting();
        setServerClock("10:00:00");
    }
    void TearDown() override {
        nav.reset();
        page.reset();
        kpLocalData::clearEntries();
        GridFirmsimTest::TearDown();
        firmsim::demo::setFixedTime(std::nullopt);
    }

    // The server clock reads `time` now; trading hours 09:30 to 15:00.
    void setServerClock(const char* time) {
        const int now = LocalSecondsOfDay();
        manager.setLogonTime(foundation::format("%02d:%02d:%02d", now / 3600, now / 60 % 60, now % 60));
        manager.setServtime(std::string(time));
        manager.setOpentime(std::string("09:30-15:00"));
        manager.setRefresh(std::string("1"));
    }

    static std::shared_ptr<ZELStock> row(const std::string& wireCode, const std::string& name) {
        auto r = std::make_shared<ZELStock>();
        r->fields = std::vector<ZELField>{{"code", wireCode}, {"name", name}};
        return r;
    }
    // Three stocks of a quote list.
    static std::vector<std::shared_ptr<ZELStock>> threeRows() {
        return {row("600100.2", "华辰科技"), row("002111.1", "北岳能源"), row("600114.2", "江临银行")};
    }

    std::vector<firmsim::RequestLog::Entry> intradayRequests() { return server.log().entriesFor("31000", "1"); }

    // Opens the page on row `current` of the rows, as a quote list does, and
    // waits for the first intraday answer.
    void open(std::vector<std::shared_ptr<ZELStock>> rows, std::int32_t current, bool waitAnswer = true) {
        auto stock = rows[std::size_t(current)]->toStockSelf();
        page = kpShowGoodsController::initWithStock(stock);
        page->setStockArray(std::move(rows));
        page->setCurrent(current);
        nav = show(page);
        if (waitAnswer) {
            ASSERT_TRUE(waitIntraday());
        }
    }
    bool waitIntraday() {
        return waitFor([&] { return page->titleQuoteView()->quoteResult() != nullptr; });
    }
    kpPicCurController* cur() const { return page->curController(); }
    std::string sent(std::size_t index, const char* key) {
        const auto requests = intradayRequests();
        return index < requests.size() ? requests[index].envelope.value(key).value_or("") : "";
    }
};

} // namespace markettest
