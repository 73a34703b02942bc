/*
 * Ties five service pages to the trade page registry, each under a string equal to its class name;
 * the home page goes through addWithType with its own initialiser string, the others through plain
 * add.
 */
#include "trade/stock/StockServicePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/DelistingPermissionView.h"
#include "trade/stock/StockTransferHomeView.h"
#include "trade/stock/TransInsideLogView.h"
#include "trade/stock/TransInsideView.h"
#include "trade/stock/TransToMainView.h"

void RegisterStockServicePages() {
    TradePageRegistry::add<TransInsideView>("TransInsideView");
    TradePageRegistry::add<TransToMainView>("TransToMainView");
    TradePageRegistry::add<TransInsideLogView>("TransInsideLogView");
    TradePageRegistry::add<DelistingPermissionView>("DelistingPermissionView");
    TradePageRegistry::addWithType<StockTransferHomeView>("StockTransferHomeView", "initWithFrame:bsView:");
}
