/*
 * Keeps a date bar above a query list and turns its range into the two dates and the query way
 * from which requests are built. The constructor and a change on the bar both fill these fields,
 * but only a change goes on to reload the list.
 */
#include "trade/products/dlqDateQueryView.h"

dlqDateQueryView::dlqDateQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe, double barHeight)
    : SMTradeQueryView(frame, std::move(key), std::move(recipe), barHeight), barHeight_(barHeight) {
    dateBar_ = ui::View::create<UISelectDateView>(gfx::Rect{0, 0, frame.width(), barHeight});
    dateBar_->setDelegate(this);
    addSubview(dateBar_);
    readDates();
}

dlqDateQueryView::~dlqDateQueryView() {
    dateBar_->setDelegate(nullptr);
}

void dlqDateQueryView::readDates() {
    startDate_ = dateBar_->getStartDate();
    endDate_ = dateBar_->getEndDate();
    const std::int32_t today = UISelectDateView::todayNumber();
    // 0 needs both ends to be today: yesterday to today, or one past day, gives 1.
    queryWay_ = startDate_ == today && endDate_ == today ? 0 : 1;
}

void dlqDateQueryView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    const std::int32_t today = UISelectDateView::todayNumber();
    queryWay_ = start == today && end == today ? 0 : 1;
    // The new range is stored before the reload, whose request is built from it.
    rangeChanged();
    prepareSomething();
}

void dlqDateQueryView::setTradeFrame(const gfx::Rect& frame) {
    SMTradeQueryView::setTradeFrame(frame);
    dateBar_->resetFrame({0, 0, frame.width(), barHeight_});
}
