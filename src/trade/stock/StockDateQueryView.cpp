/*
 * Puts a date bar over a query list and keeps a copy of its range for the pages' query texts.
 */
#include "trade/stock/StockDateQueryView.h"

StockDateQueryView::StockDateQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe,
                                       double barHeight)
    : SMTradeQueryView(frame, std::move(key), std::move(recipe), barHeight), barHeight_(barHeight) {
    dateBar_ = ui::View::create<UISelectDateView>(gfx::Rect{0, 0, frame.width(), barHeight});
    dateBar_->setDelegate(this);
    addSubview(dateBar_);
    readDates();
}

// Constructors that alter the bar's range must call this again, or queries would use the old copy.
void StockDateQueryView::readDates() {
    startDate_ = dateBar_->getStartDate();
    endDate_ = dateBar_->getEndDate();
}

StockDateQueryView::~StockDateQueryView() {
    if (dateBar_) dateBar_->setDelegate(nullptr);
}

void StockDateQueryView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    const std::int32_t today = UISelectDateView::todayNumber();
    // Only today to today is way 0; yesterday to today is already 1.
    const int way = start == today && end == today ? 0 : 1;
    if (way != queryWay_) {
        queryWay_ = way;
        // The layout hook runs before the query, so the reply meets matching columns.
        queryWayChanged();
    }
    prepareSomething();
}

void StockDateQueryView::setTradeFrame(const gfx::Rect& frame) {
    SMTradeQueryView::setTradeFrame(frame);
    dateBar_->resetFrame({0, 0, frame.width(), barHeight_});
}
