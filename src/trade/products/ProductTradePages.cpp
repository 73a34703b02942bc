/*
 * Fills the trade page registry so that the product pages can be created from a text name instead
 * of a compiled reference to their class. The container page goes in first with its own factory,
 * because it needs tab titles and sub-pages besides a frame. The other pages are registered by
 * type, and the registry template does the rest. Nothing is built here: the function only records
 * how to build, so it has to run before a page is looked up by one of these names.
 */
#include "trade/products/ProductTradePages.h"

#include "trade/framework/TradePageRegistry.h"
#include "trade/products/CashWithdrawalsView.h"
#include "trade/products/CashCancelView.h"
#include "trade/products/CashWithdrawqlsQueryView.h"
#include "trade/products/CashProductInfoQueryView.h"
#include "trade/products/dlqPurchaseView.h"
#include "trade/products/dlqReservationView.h"
#include "trade/products/dlqCancelAppoint.h"
#include "trade/products/dlqTerminationDo.h"
#include "trade/products/dlqInadvacePurchase.h"
#include "trade/products/dlqOrderQuery.h"
#include "trade/products/dlqMatchQuery.h"
#include "trade/products/dlqUnexpiredQuery.h"
#include "trade/products/dlqReservationQuery.h"
#include "trade/products/dlqQualificationApplyQuery.h"
#include "trade/products/dlqProductInfoQuery.h"
#include "trade/products/dlqCollateralQuery.h"
#include "trade/products/dlqWarmHint.h"
#include "trade/products/dlqCalculatorView.h"
#include "trade/products/hvrBusinessRuleView.h"
#include "trade/products/hvrBuyGuideView.h"
#include "trade/products/hvrEntrustQueryView.h"
#include "trade/products/hvrQualityQueryBase.h"
#include "trade/products/hvrSetPermissionsView.h"
#include "trade/products/hvrTradeSubView.h"
#include "trade/products/hvrUnexpiredEntrustView.h"

void RegisterProductTradePages() {
    // A container receives its titles and the matching page methods at creation, which the plain
    // add<T>(name) form has no place for. Both vectors arrive by value and are moved on, so the
    // new view takes them over without a second copy.
    TradePageRegistry::addContainer("hvrTradeSubView", [](const gfx::Rect& frame, std::vector<std::string> titles,
                                                          std::vector<SubViewMethod> pages) {
        // The factory hands back the base type SMTradeSubView; the cast goes up the hierarchy, so
        // it needs no run-time check.
        return std::static_pointer_cast<SMTradeSubView>(
            ui::View::create<hvrTradeSubView>(frame, std::move(titles), std::move(pages)));
    });
    // The key is plain text that the compiler does not compare with the class. Renaming a class
    // leaves its key as it was, and changing a key breaks whoever asks for the old text, so change
    // both sides together.
    TradePageRegistry::add<hvrBusinessRuleView>("hvrBusinessRuleView");
    TradePageRegistry::add<hvrBuyGuideView>("hvrBuyGuideView");
    TradePageRegistry::add<hvrUnexpiredEntrustView>("hvrUnexpiredEntrustView");
    TradePageRegistry::add<hvrEntrustQueryView>("hvrEntrustQueryView");
    TradePageRegistry::add<hvrQualityInfoQueryView>("hvrQualityInfoQueryView");
    TradePageRegistry::add<hvrQualityDiscountRateView>("hvrQualityDiscountRateView");
    TradePageRegistry::add<hvrSetPermissionsView>("hvrSetPermissionsView");
    TradePageRegistry::add<dlqPurchaseView>("dlqPurchaseView");
    TradePageRegistry::add<dlqReservationView>("dlqReservationView");
    TradePageRegistry::add<dlqCancelAppoint>("dlqCancelAppoint");
    TradePageRegistry::add<dlqTerminationDo>("dlqTerminationDo");
    TradePageRegistry::add<dlqInadvacePurchase>("dlqInadvacePurchase");
    TradePageRegistry::add<dlqOrderQuery>("dlqOrderQuery");
    TradePageRegistry::add<dlqMatchQuery>("dlqMatchQuery");
    TradePageRegistry::add<dlqUnexpiredQuery>("dlqUnexpiredQuery");
    TradePageRegistry::add<dlqReservationQuery>("dlqReservationQuery");
    TradePageRegistry::add<dlqQualificationApplyQuery>("dlqQualificationApplyQuery");
    TradePageRegistry::add<dlqProductInfoQuery>("dlqProductInfoQuery");
    TradePageRegistry::add<dlqCollateralQuery>("dlqCollateralQuery");
    TradePageRegistry::add<dlqWarmHint>("dlqWarmHint");
    TradePageRegistry::add<dlqCalculatorView>("dlqCalculatorView");
    TradePageRegistry::add<CashWithdrawalsView>("CashWithdrawalsView");
    TradePageRegistry::add<CashCancelView>("CashCancelView");
    TradePageRegistry::add<CashWithdrawqlsQueryView>("CashWithdrawqlsQueryView");
    TradePageRegistry::add<CashProductInfoQueryView>("CashProductInfoQueryView");
}
