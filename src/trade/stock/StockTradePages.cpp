/*
 * Enters the stock, bond, new-share and totals pages into the trade page registry, each under a
 * string that equals its class name. The service pages are entered through a nested call, so one
 * call to this function covers both groups. The compiler does not check the strings against the
 * classes, so a renamed class needs its string kept in step with the code that asks for the page.
 */
#include "trade/stock/StockTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/NewSharesPurchaseView.h"
#include "trade/stock/NewSharesTableView.h"
#include "trade/stock/StockBSView.h"
#include "trade/stock/StockBondBSView.h"
#include "trade/stock/StockBondBZQView.h"
#include "trade/stock/StockBondWDQHGView.h"
#include "trade/stock/StockBondZYKMXView.h"
#include "trade/stock/StockCCView.h"
#include "trade/stock/StockCDView.h"
#include "trade/stock/StockCJView.h"
#include "trade/stock/StockOrderView.h"
#include "trade/stock/StockServicePages.h"
#include "trade/stock/StockHisMatchTotalView.h"
#include "trade/stock/StockMatchTotalView.h"
#include "trade/stock/StockOrderTotalView.h"
#include "trade/stock/StockZJLSView.h"

void RegisterStockTradePages() {
    // The two pages entered with addWithType here, this one and StockBondBSView, pass no
    // initialiser string, unlike the transfer home page.
    TradePageRegistry::addWithType<StockBSView>("StockBSView");
    TradePageRegistry::add<StockCCView>("StockCCView");
    TradePageRegistry::add<StockCDView>("StockCDView");
    TradePageRegistry::add<StockOrderView>("StockOrderView");
    TradePageRegistry::add<StockCJView>("StockCJView");
    TradePageRegistry::add<StockZJLSView>("StockZJLSView");
    RegisterStockServicePages();
    TradePageRegistry::addWithType<StockBondBSView>("StockBondBSView");
    TradePageRegistry::add<StockBondWDQHGView>("StockBondWDQHGView");
    TradePageRegistry::add<StockBondZYKMXView>("StockBondZYKMXView");
    TradePageRegistry::add<StockBondBZQView>("StockBondBZQView");
    TradePageRegistry::add<NewSharesPurchaseView>("NewSharesPurchaseView");
    TradePageRegistry::add<NewSharesTableView>("NewSharesTableView");
    TradePageRegistry::add<StockOrderTotalView>("StockOrderTotalView");
    TradePageRegistry::add<StockMatchTotalView>("StockMatchTotalView");
    TradePageRegistry::add<StockHisMatchTotalView>("StockHisMatchTotalView");
}

