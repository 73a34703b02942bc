/*
 * Switches between the contract list and the booking form, acting as delegate of both. Only the
 * list is added at first; selectData() and reset() swap the two views.
 */
#include "trade/products/dlqReservationView.h"

#include "trade/products/hvrSwap.h"

dlqReservationView::dlqReservationView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    tableView_ = ui::View::create<dlqReservationTableView>(bounds());
    repurchaseView_ = ui::View::create<dlqReservationRepurchaseView>(bounds());
    tableView_->setDelegate(this);
    repurchaseView_->setDelegate(this);
    addSubview(tableView_);
}

dlqReservationView::~dlqReservationView() {
    // Both children hold a plain pointer to this view and are shared, so they could outlive it.
    tableView_->setDelegate(nullptr);
    repurchaseView_->setDelegate(nullptr);
}

void dlqReservationView::prepareSomething() {
    tableView_->updateData();
}

void dlqReservationView::selectData(const std::map<std::string, std::string>& record) {
    // The form is filled before it slides in, so it never shows the previous contract.
    repurchaseView_->setDataByDic(record);
    hvrSwap::push(*this, tableView_, repurchaseView_, hvrSwap::kFromRight);
}

void dlqReservationView::reset() {
    hvrSwap::push(*this, repurchaseView_, tableView_, hvrSwap::kFromLeft);
}
