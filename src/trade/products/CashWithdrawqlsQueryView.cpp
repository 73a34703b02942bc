#include "trade/products/CashWithdrawqlsQueryView.h"

CashWithdrawqlsQueryView::CashWithdrawqlsQueryView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "CashWithdrawqlsRequestList", recipe(), kBarHeight) {
    selectDateView_ = ui::View::create<UISelectDateView>(gfx::Rect{0, 0, frame.width(), kBarHeight});
    selectDateView_->setDelegate(this);
    selectDateView_->setAllowsFutureDates(true);
    const foundation::Date now = foundation::Date::now();
    selectDateView_->setStartDate(now, now.addingTimeInterval(2592000));
    addSubview(selectDateView_);
    startDate_ = selectDateView_->getStartDate();
    endDate_ = selectDateView_->getEndDate();
}

CashWithdrawqlsQueryView::~CashWithdrawqlsQueryView() {
    selectDateView_->setDelegate(nullptr);
}

TradeGridRecipe CashWithdrawqlsQueryView::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    r.hidden = {"ofname", "ofcode"};
    return r;
}

TradeRequestText CashWithdrawqlsQueryView::queryText(bool) {
    return TradeRequestText().functions(500, 213, true).session().pair("begindate", startDate_)
        .pair("enddate", endDate_).pair("ofcode", "").pair("status", "9");
}

void CashWithdrawqlsQueryView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    prepareSomething();
}
