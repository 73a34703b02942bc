#include "trade/products/ProductTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/products/hvrBusinessRuleView.h"
#include "trade/products/hvrBuyGuideView.h"
#include "trade/products/hvrEntrustQueryView.h"
#include "trade/products/hvrQualityQueryBase.h"
#include "trade/products/hvrSetPermissionsView.h"
#include "trade/products/hvrTradeSubView.h"
#include "trade/products/hvrUnexpiredEntrustView.h"

void RegisterProductTradePages() {
    TradePageRegistry::addContainer("hvrTradeSubView", [](const gfx::Rect& frame, std::vector<std::string> titles,
                                                          std::vector<SubViewMethod> pages) {
        return std::static_pointer_cast<SMTradeSubView>(
            ui::View::create<hvrTradeSubView>(frame, std::move(titles), std::move(pages)));
    });
    TradePageRegistry::add<hvrBusinessRuleView>("hvrBusinessRuleView");
    TradePageRegistry::add<hvrBuyGuideView>("hvrBuyGuideView");
    TradePageRegistry::add<hvrUnexpiredEntrustView>("hvrUnexpiredEntrustView");
    TradePageRegistry::add<hvrEntrustQueryView>("hvrEntrustQueryView");
    TradePageRegistry::add<hvrQualityInfoQueryView>("hvrQualityInfoQueryView");
    TradePageRegistry::add<hvrQualityDiscountRateView>("hvrQualityDiscountRateView");
    TradePageRegistry::add<hvrSetPermissionsView>("hvrSetPermissionsView");
}
