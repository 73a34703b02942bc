/*
 * Fills the trade page registry with the fund screens, tying each page name to the class that is
 * built for it. The container gets a factory of its own because it also takes menu titles and
 * sub-pages. The other entries name only a class, and those whose constructor needs an operation
 * type go in through addWithType.
 */
#include "trade/fund/FundTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/EtfBSCashRGView.h"
#include "trade/fund/EtfBSMutilMarketStockRGView.h"
#include "trade/fund/EtfBsStockRGView.h"
#include "trade/fund/EtfCancelView.h"
#include "trade/fund/InnerFundBSFHView.h"
#include "trade/fund/InnerFundBSRSGView.h"
#include "trade/fund/InnerFundBSSHView.h"
#include "trade/fund/InnerFundBSZHView.h"
#include "trade/fund/OfferApplyView.h"
#include "trade/fund/OfferDeleteView.h"
#include "trade/fund/FundBSChangeView.h"
#include "trade/fund/FundBSMethodView.h"
#include "trade/fund/FundBSSGView.h"
#include "trade/fund/FundBSSHView.h"
#include "trade/fund/FundCCView.h"
#include "trade/fund/FundCancelTableView.h"
#include "trade/fund/FundDTListView.h"
#include "trade/fund/FundDTView.h"
#include "trade/fund/FundQueryViews.h"
#include "trade/fund/FundTradeSubView.h"

void RegisterFundTradePages() {
    TradePageRegistry::addContainer("FundTradeSubView", [](const gfx::Rect& frame, std::vector<std::string> titles,
                                                          std::vector<SubViewMethod> pages) {
        // The titles and pages arrive by value, so they can be moved on into the new container
        // without another copy.
        return std::make_shared<FundTradeSubView>(frame, std::move(titles), std::move(pages));
    });
    // The names of the five forms from here to FundBSMethodView are also spelled out in
    // FundTradeSubView::formClassOfType, which is matched against className() of the sub-pages.
    // Keep both spellings alike: with no match, fundConvertType returns without opening a form.
    TradePageRegistry::add<FundBSRGView>("FundBSRGView");
    TradePageRegistry::add<FundBSSGView>("FundBSSGView");
    TradePageRegistry::add<FundBSSHView>("FundBSSHView");
    TradePageRegistry::add<FundBSChangeView>("FundBSChangeView");
    TradePageRegistry::add<FundBSMethodView>("FundBSMethodView");
    TradePageRegistry::add<FundAccountView>("FundAccountView");
    TradePageRegistry::add<FundOrderView>("FundOrderView");
    TradePageRegistry::add<FundMarketView>("FundMarketView");
    TradePageRegistry::add<FundCJView>("FundCJView");
    TradePageRegistry::add<FundCCView>("FundCCView");
    TradePageRegistry::add<FundCancelTableView>("FundCancelTableView");
    TradePageRegistry::add<FundDTView>("FundDTView");
    TradePageRegistry::add<FundDTListView>("FundDTListView");
    // Listed funds, ETF subscriptions and tender offers.
    TradePageRegistry::addWithType<InnerFundBSRSGView>("InnerFundBSRSGView");
    TradePageRegistry::add<InnerFundBSSHView>("InnerFundBSSHView");
    TradePageRegistry::add<InnerFundBSZHView>("InnerFundBSZHView");
    // One class serves two operations: type 3 gives the merge form and any other number the split
    // form, just as InnerFundBSRSGView takes 1 as purchase and the rest as subscription.
    TradePageRegistry::addWithType<InnerFundBSFHView>("InnerFundBSFHView");
    TradePageRegistry::add<EtfBSCashRGView>("EtfBSCashRGView");
    TradePageRegistry::add<EtfBsStockRGView>("EtfBsStockRGView");
    TradePageRegistry::add<EtfBSMutilMarketStockRGView>("EtfBSMutilMarketStockRGView");
    TradePageRegistry::add<EtfCancelView>("EtfCancelView");
    TradePageRegistry::add<OfferApplyView>("OfferApplyView");
    TradePageRegistry::add<OfferDeleteView>("OfferDeleteView");
}
