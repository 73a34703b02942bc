/*
 * Adds six pages to TradePageRegistry, each under a string equal to its class name. The string is
 * the key of the entry, so renaming a class here does not require changing it, whereas changing
 * the string changes the name the page is registered by. A new page needs its include and one line
 * here.
 */
#include "trade/fund/econtract/EContractPages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/econtract/EContractPromiseQueryView.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/fund/econtract/EContractQueryView.h"
#include "trade/fund/econtract/EContractSignView.h"
#include "trade/fund/econtract/FundRiskTestView.h"
#include "trade/fund/econtract/RiskTestQueryView.h"

void RegisterEContractPages() {
    TradePageRegistry::add<FundRiskTestView>("FundRiskTestView");
    TradePageRegistry::add<RiskTestQueryView>("RiskTestQueryView");
    TradePageRegistry::add<EContractPromiseSignView>("EContractPromiseSignView");
    TradePageRegistry::add<EContractPromiseQueryView>("EContractPromiseQueryView");
    // No menu entry offers these two; they are complete pages all the same.
    TradePageRegistry::add<EContractSignView>("EContractSignView");
    TradePageRegistry::add<EContractQueryView>("EContractQueryView");
}
