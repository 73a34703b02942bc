#pragma once

// The fund pages against the demo counter, with 张明 logged in and the fund
// pages registered. Helpers read his fund book and tap grid rows.

#include "firmsim/counter/FundBook.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/FundTradePages.h"
#include "trade/fund/UIOfMarketTableView.h"
#include "trade/support/TradeOnFirmsim.h"

namespace fundtest {

using tradetest::demoOptions;

class FundOnFirmsimTest : public tradetest::TradeOnFirmsim {
protected:
    void SetUp() override {
        TradeOnFirmsim::SetUp();
        RegisterFundTradePages();
    }
    void TearDown() override {
        TradePageRegistry::resetForTesting();
        TradeOnFirmsim::TearDown();
    }
    // The demo customer's fund book, read under the counter's lock.
    firmsim::counter::CustomerFunds funds() {
        return books->with([](firmsim::counter::Counter& c) {
            return firmsim::counter::FundBook::of(c).of(c.customers().front());
        });
    }
    firmsim::counter::Cash cash() {
        return books->with([](firmsim::counter::Counter& c) { return c.customers().front().mainFund().cash["0"]; });
    }
    std::size_t sentCount(const char* mfunc, const char* sfunc) { return server.log().entriesFor(mfunc, sfunc).size(); }
    // Taps the list's row as a customer would.
    bool tapRow(UIOfMarketTableView& list, int row) {
        phone.window->layoutIfNeeded();
        auto* cell = list.table().tableView().cellForRowAtIndexPath({0, row});
        return cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2});
    }
};

} // namespace fundtest
