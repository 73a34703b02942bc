/*
 * Gives the common form its rows, confirmation lines and wording, and builds the buy order. The
 * order takes the product from the form's label and the quantity, account and roll-over choice
 * from the base's getters.
 */
#include "trade/products/hvrBuyGuidePurchaseView.h"

// The first list is the rows on the form, the second the lines of the confirmation. The second has
// no colons, since actionOK() adds them.
hvrBuyGuidePurchaseView::hvrBuyGuidePurchaseView(const gfx::Rect& frame)
    : hvrBuyGuideBaseView(frame, {{{"股东代码:", kAccountRow},
                                   {"期限:", "gh_days"},
                                   {"产品代码:", "prodcode"},
                                   {"产品名称:", "prodname"},
                                   {"约定年收益率:", "lastrate1"},
                                   {"可用余额:", "fundavl"},
                                   {"最大可买数量:", "num"},
                                   {"委托数量:", kQuantityRow},
                                   {"", kRollOverRow}},
                                  {{"期限", "gh_days"},
                                   {"产品代码", "prodcode"},
                                   {"产品名称", "prodname"},
                                   {"约定年收益率", "lastrate1"}},
                                  "买入",
                                  "澄盈宝买入委托"}) {}

TradeRequestText hvrBuyGuidePurchaseView::submitText() const {
    // No row shows stkcode, so it is read from the kept offer and not from a label; it goes out
    // empty if the offer lacks it.
    auto stkcode = codeDic().find("stkcode");
    return TradeRequestText().functions(500, 111, true).session().pair("bsflag", "1K").pair("qty", quantity())
        .pair("prodcode", field("prodcode"))
        .pair("stkcode", stkcode == codeDic().end() ? std::string() : stkcode->second).pair("price", "")
        .pair("market", getSelectedMarket().value_or("0")).pair("secuid", getSelectedAccount().value_or(""))
        .pair("autoflag", rollOverFlag()).pair("enddate", rollOverDate());
}
