/*
 * Keeps a list page's range in step with its date bar. The constructor reads the bar's first
 * range; later ones arrive through queryDate, which stores them, lets the page react to a change
 * between day list and history, and then starts the query.
 */
#include "trade/framework/TradeDateQueryView.h"

TradeDateQueryView::TradeDateQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe,
                                       double barHeight)
    : SMTradeQueryView(frame, std::move(key), std::move(recipe), barHeight), barHeight_(barHeight) {
    dateBar_ = ui::View::create<UISelectDateView>(gfx::Rect{0, 0, frame.width(), barHeight});
    dateBar_->setDelegate(this);
    addSubview(dateBar_);
    readDates();
}

TradeDateQueryView::~TradeDateQueryView() {
    // The bar is shared and may outlive this page, so it must not keep a pointer to it.
    dateBar_->setDelegate(nullptr);
}

int TradeDateQueryView::queryWayOf(std::int32_t start, std::int32_t end) {
    const std::int32_t today = UISelectDateView::todayNumber();
    return start == today && end == today ? 0 : 1;
}

void TradeDateQueryView::readDates() {
    startDate_ = dateBar_->getStartDate();
    endDate_ = dateBar_->getEndDate();
    queryWay_ = queryWayOf(startDate_, endDate_);
}

void TradeDateQueryView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    const int way = queryWayOf(start, end);
    if (way != queryWay_) {
        // Stored before the hook runs, so isHistory already answers for the new range there.
        queryWay_ = way;
        queryWayChanged();
    }
    prepareSomething();
}

void TradeDateQueryView::setTradeFrame(const gfx::Rect& frame) {
    SMTradeQueryView::setTradeFrame(frame);
    dateBar_->resetFrame({0, 0, frame.width(), barHeight_});
}
