/*
 * Supplies the request text that the base page sends, while the -1 passed up leaves the column
 * alignment to the grid.
 */
#include "trade/fund/econtract/RiskTestQueryView.h"

#include "trade/framework/KTRichTableView.h"

RiskTestQueryView::RiskTestQueryView(const gfx::Rect& frame)
    : WholeSetQueryView(frame, "TradeRequestAccount", KTRichTableView::kStyleLocked, -1) {}

TradeRequestText RiskTestQueryView::queryText() {
    return TradeRequestText().functions(500, 162, true).session().pair("qryflag", 0).pair("count", 1000).pair(
        "poststr", "");
}
