#include "trade/margin/MarginTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/margin/SMPwdView.h"

void RegisterMarginTradePages() {
    TradePageRegistry::add<SMPwdView>("SMPwdView");
}
