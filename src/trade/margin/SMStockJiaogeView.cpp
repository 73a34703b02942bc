/*
 * Asks for dated records page by page: the type picks the function pair, and queryText adds the
 * session, dates and paging pairs.
 */
#include "trade/margin/SMStockJiaogeView.h"

#include "trade/margin/NameCodeRecipe.h"

SMStockJiaogeView::SMStockJiaogeView(const gfx::Rect& frame, int type)
    : StockDateQueryView(frame, "QueryRequestResult", margin::nameCodeRecipe({"poststr", "stkname", "stkcode"})),
      type_(type) {
    dateBar().setStartDateByIsToday(false);
    readDates();
}

TradeRequestText SMStockJiaogeView::getRequestUrl() const {
    switch (type_) {
    case 1: return TradeRequestText().functions(500, 23);
    case 2: return TradeRequestText().functions(500, 25);
    // The same function pair as type 0; only the rzrq pair sets this request apart.
    case 3: return TradeRequestText().functions(500, 126).pair("rzrq", 1);
    default: return TradeRequestText().functions(500, 126);
    }
}

// A first page sends an empty poststr, a further one the value of lastPoststr().
TradeRequestText SMStockJiaogeView::queryText(bool more) {
    // The counter reads this page's flag as "qryFlag".
    return getRequestUrl().session().pair("strdate", startDate()).pair("enddate", endDate())
        .pair("count", kPageCount).pair("qryFlag", 1).pair("poststr", more ? lastPoststr() : "");
}
