/*
 * Asks for the applications with one fixed request: queryText() ignores the paging flag, and the
 * recipe names no leading or hidden fields.
 */
#include "trade/products/dlqQualificationApplyQuery.h"

dlqQualificationApplyQuery::dlqQualificationApplyQuery(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "dlqRequestualificationApplyQuery", recipe(), 0, KTRichTableView::kStylePlain) {
    setSingleLockedValue();
}

TradeGridRecipe dlqQualificationApplyQuery::recipe() {
    TradeGridRecipe r;
    r.leftAligned = 0;
    return r;
}

TradeRequestText dlqQualificationApplyQuery::queryText(bool) {
    return TradeRequestText().functions(500, 171, true).session().pair("market", "1");
}
