#include "trade/stock/StockTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/StockBSView.h"

void RegisterStockTradePages() {
    TradePageRegistry::addWithType<StockBSView>("StockBSView");
}
