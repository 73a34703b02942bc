/*
 * Sets up a query grid: the constructor hands the base view a request key and the column recipe,
 * and queryText() builds the request, the same one whatever its flag says.
 */
#include "trade/products/dlqUnexpiredQuery.h"

dlqUnexpiredQuery::dlqUnexpiredQuery(const gfx::Rect& frame) : SMTradeQueryView(frame, "dlqRequestWDQQuery", recipe()) {
    setPlainFailureBrackets();
}

TradeGridRecipe dlqUnexpiredQuery::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "pdctname"), TradeGridColumn::field("产品代码", "pdctcode")};
    r.hidden = {"autoflag", "brkcontflag", "pdctname", "pdctcode"};
    return r;
}

TradeRequestText dlqUnexpiredQuery::queryText(bool) {
    return TradeRequestText().functions(500, 151, true).session().pair("datetype", "").pair("begindate", "")
        .pair("enddate", "").pair("qrytype", "").pair("market", "1");
}
