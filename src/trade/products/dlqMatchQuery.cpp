/*
 * Lists deals, with the query way deciding the function, the page size and the date field
 * together. queryWayChanged() swaps the recipe so that the time column reads the field which the
 * chosen function dates its rows by.
 */
#include "trade/products/dlqMatchQuery.h"

#include "trade/products/dlqOrderQuery.h"

dlqMatchQuery::dlqMatchQuery(const gfx::Rect& frame)
    : dlqDateQueryView(frame, "dlqQueryRequestCJQuery", recipe("trddate"), 30) {}

TradeGridRecipe dlqMatchQuery::recipe(const std::string& dateField) {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "pdctname"), TradeGridColumn::field("产品代码", "pdctcode"),
                 TradeGridColumn::twoLines("成交时间", dateField, "matchtime")};
    // The leading columns already show these fields, except poststr, which serves paging.
    r.hidden = {"poststr", "pdctname", "pdctcode", dateField, "matchtime"};
    return r;
}

int dlqMatchQuery::pageSize() {
    return m_nQueryWay() == 1 ? dlqOrderQuery::kPageCount : 0;
}

void dlqMatchQuery::queryWayChanged() {
    setRecipe(recipe(m_nQueryWay() == 1 ? "bizdate" : "trddate"));
}

TradeRequestText dlqMatchQuery::queryText(bool more) {
    return dlqDatedListText(*this, 156, 157, more);
}
