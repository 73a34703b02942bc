#include "trade/margin/MarginTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/margin/SMPwdView.h"
#include "trade/margin/SMTransLogView.h"
#include "trade/margin/SMTransView.h"

void RegisterMarginTradePages() {
    TradePageRegistry::add<SMPwdView>("SMPwdView");
    TradePageRegistry::addWithType<SMTransView>("SMTransView");
    TradePageRegistry::add<SMTransLogView>("SMTransLogView");
}
