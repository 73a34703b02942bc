/*
 * Asks for closed credit contracts by date: the constructor readies the bar's dates, and queryText
 * puts them into a request that is the same whatever its argument.
 */
#include "trade/margin/SMQueryHadPCView.h"

#include "trade/margin/NameCodeRecipe.h"

SMQueryHadPCView::SMQueryHadPCView(const gfx::Rect& frame)
    : StockDateQueryView(frame, "QueryRequestCapitalFlow", margin::nameCodeRecipe({"stkname", "stkcode", "lifestatus"})) {
    // The start date is set first so that the dates read next include it.
    dateBar().setStartDateByIsToday(false);
    readDates();
}

TradeRequestText SMQueryHadPCView::queryText(bool) {
    return TradeRequestText().functions(600, 72).session().pair("rzrq", 1).pair("creditid", 0).pair("moneytype", 0)
        .pair("lifestatus", 1).pair("strdate", startDate()).pair("enddate", endDate()).pair("count", 1000);
}
