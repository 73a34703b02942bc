/*
 * Opens a dated grid query on a range that starts today and puts the bar's two days into the
 * request, with no product code to narrow it.
 */
#include "trade/products/CashWithdrawqlsQueryView.h"

CashWithdrawqlsQueryView::CashWithdrawqlsQueryView(const gfx::Rect& frame)
    : TradeDateQueryView(frame, "CashWithdrawqlsRequestList", recipe(), kBarHeight) {
    dateBar().setAllowsFutureDates(true);
    const foundation::Date now = foundation::Date::now();
    // The interval is in seconds: 30 days * 86400 = 2592000.
    dateBar().setStartDate(now, now.addingTimeInterval(2592000));
    readDates();
}

TradeGridRecipe CashWithdrawqlsQueryView::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    r.hidden = {"ofname", "ofcode"};
    return r;
}

TradeRequestText CashWithdrawqlsQueryView::queryText(bool) {
    return TradeRequestText().functions(500, 213, true).session().pair("begindate", startDate())
        .pair("enddate", endDate()).pair("ofcode", "").pair("status", "9");
}
