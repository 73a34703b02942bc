/*
 * Supplies the grid recipe and the request text for a paged collateral list; the base view does
 * the rest.
 */
#include "trade/products/dlqCollateralQuery.h"

dlqCollateralQuery::dlqCollateralQuery(const gfx::Rect& frame) : SMTradeQueryView(frame, "dlqQueryRequestZYWQuery", recipe()) {
    setPositionField("posstr");
}

TradeGridRecipe dlqCollateralQuery::recipe() {
    TradeGridRecipe r;
    r.hidden = {"posstr", "market", "qylb"};
    r.leftAligned = 0;
    return r;
}

TradeRequestText dlqCollateralQuery::queryText(bool more) {
    // The first page sends an empty poststr, a further one the position where the last page ended.
    return TradeRequestText().functions(500, 158).session().pair("position", "posstr").pair("count", kPageCount)
        .pair("poststr", more ? lastPoststr() : "").pair("market", "1");
}
