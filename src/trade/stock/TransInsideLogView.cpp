#include "trade/stock/TransInsideLogView.h"

namespace {

TradeGridRecipe logRecipe() {
    TradeGridRecipe recipe; // every field of the reply, in its order
    recipe.leftAligned = 0;
    return recipe;
}

} // namespace

TransInsideLogView::TransInsideLogView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, kLogKey, logRecipe(), 40, KTRichTableView::kStyleLocked) {
    setSingleLockedValue();
    selectDateView_ = std::make_shared<UISelectDateView>(gfx::Rect{0, 0, frame.width(), 40});
    selectDateView_->setStartDateByIsToday(true);
    selectDateView_->setDelegate(this);
    addSubview(selectDateView_);
    startDate_ = endDate_ = UISelectDateView::todayNumber();
}

TransInsideLogView::~TransInsideLogView() {
    selectDateView_->setDelegate(nullptr);
}

TradeRequestText TransInsideLogView::queryText(bool) {
    return TradeRequestText()
        .functions(500, 118)
        .session()
        .pair("fundid", "")
        .pair("moneytype", "")
        .pair("strdate", startDate_)
        .pair("enddate", endDate_);
}

void TransInsideLogView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    prepareSomething();
}
