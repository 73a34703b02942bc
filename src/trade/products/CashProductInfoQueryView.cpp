/*
 * Lists the cash products page by page, giving the base query page its columns and request text.
 */
#include "trade/products/CashProductInfoQueryView.h"

CashProductInfoQueryView::CashProductInfoQueryView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "CashProductInfoRequestList", recipe()) {
    setPlainFailureBrackets();
}

TradeGridRecipe CashProductInfoQueryView::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    r.hidden = {"poststr", "tacode", "ofname", "ofcode"};
    return r;
}

// The first request carries an empty poststr; a further one sends back lastPoststr(), so the list
// continues from there.
TradeRequestText CashProductInfoQueryView::queryText(bool more) {
    return TradeRequestText().functions(500, 216, true).session().pair("tacode", 0).pair("ofcode", "")
        .pair("protype", 3).pair("qryflag", 1).pair("count", kPageCount).pair("poststr", more ? lastPoststr() : "");
}
