/*
 * Lists orders and builds the request that the order and deal lists share. The page passed in
 * supplies the query way, the dates and the last poststr, so callers add just their two function
 * numbers.
 */
#include "trade/products/dlqOrderQuery.h"

TradeRequestText dlqDatedListText(const dlqDateQueryView& page, int todayFunction, int rangeFunction, bool more) {
    const bool range = page.m_nQueryWay() == 1;
    TradeRequestText text;
    if (range)
        text.functions(500, rangeFunction).pair("strdate", page.startDate()).pair("enddate", page.endDate());
    else
        text.functions(500, todayFunction);
    // For orders, a day sends function 154 with count 9999, a range 155 with its dates and count
    // 50. Only a further page carries the last row's poststr.
    return text.session().pair("position", "poststr").pair("market", "1")
        .pair("count", range ? dlqOrderQuery::kPageCount : 9999).pair("qryflag", 1)
        .pair("poststr", more ? page.lastPoststr() : "");
}

dlqOrderQuery::dlqOrderQuery(const gfx::Rect& frame) : dlqDateQueryView(frame, "dlqQueryRequestWTQuery", recipe(), 30) {}

TradeGridRecipe dlqOrderQuery::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "pdctname"), TradeGridColumn::field("产品代码", "pdctcode"),
                 TradeGridColumn::twoLines("委托时间", "orderdate", "opertime")};
    r.hidden = {"poststr", "pdctname", "pdctcode", "orderdate", "opertime"};
    return r;
}

TradeRequestText dlqOrderQuery::queryText(bool more) {
    return dlqDatedListText(*this, 154, 155, more);
}
