/*
 * Lists the bookings between the two dates of the bar. The range always goes out with the request,
 * whatever the query way, and no paging pairs are sent.
 */
#include "trade/products/dlqReservationQuery.h"

dlqReservationQuery::dlqReservationQuery(const gfx::Rect& frame)
    : dlqDateQueryView(frame, "dlqRequestReservationQuery", recipe(), 40) {
    setPlainFailureBrackets();
    dateBar().setStartDateByIsToday(false);
    // The base constructor read the bar before its start was moved; without this the first request
    // would use the old dates.
    readDates();
}

TradeGridRecipe dlqReservationQuery::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "stkname"), TradeGridColumn::field("产品代码", "stkcode")};
    r.hidden = {"stkcode", "stkname"};
    return r;
}

TradeRequestText dlqReservationQuery::queryText(bool) {
    return TradeRequestText().functions(500, 218, true).session().pair("begindate", startDate())
        .pair("enddate", endDate()).pair("market", "1");
}
