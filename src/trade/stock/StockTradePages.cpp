#include "trade/stock/StockTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/StockBSView.h"
#include "trade/stock/StockCCView.h"
#include "trade/stock/StockCDView.h"

void RegisterStockTradePages() {
    TradePageRegistry::addWithType<StockBSView>("StockBSView");
    TradePageRegistry::add<StockCCView>("StockCCView");
    TradePageRegistry::add<StockCDView>("StockCDView");
}
