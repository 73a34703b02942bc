/*
 * Switches between the offer list and two buy forms. A picked record's type chooses the form,
 * which is filled and pushed in from the right; cancelling the form restores the title and brings
 * the list back from the left.
 */
#include "trade/products/hvrBuyGuideView.h"

#include "trade/products/hvrBuyGuidePurchaseView.h"
#include "trade/products/hvrBuyGuideReservationView.h"
#include "trade/products/hvrSwap.h"

hvrBuyGuideView::hvrBuyGuideView(const gfx::Rect& frame) : hvrBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    tableView_ = ui::View::create<class hvrBuyGuideTableView>(bounds());
    tableView_->setDelegate(this);
    purchaseView_ = ui::View::create<hvrBuyGuidePurchaseView>(bounds());
    purchaseView_->setDelegate(this);
    reservationView_ = ui::View::create<hvrBuyGuideReservationView>(bounds());
    reservationView_->setDelegate(this);
    // Only the list is added at the start; a form comes in through hvrSwap::push() when an offer
    // is picked.
    addSubview(tableView_);
}

void hvrBuyGuideView::prepareSomething() {
    tableView_->updateData();
}

void hvrBuyGuideView::hvrBuyGuideTableView(class hvrBuyGuideTableView&, const hvrRecord& record) {
    auto type = record.find("type");
    if (type == record.end()) return;
    std::shared_ptr<hvrBuyGuideBaseView> form;
    std::string title;
    if (type->second == "0") {
        form = purchaseView_;
        title = "买入";
    } else if (type->second == "1") {
        form = reservationView_;
        title = "买入预约";
    } else {
        // An unknown type, like a missing one, changes neither the title nor the page.
        return;
    }
    setShowTitle(title);
    // Filled before the swap, so the form comes in with the new offer and not the previous one.
    form->setDataByDic(record);
    hvrSwap::push(*this, tableView_, form, hvrSwap::kFromRight);
}

void hvrBuyGuideView::CancelByhvrBuyGuideBaseView(hvrBuyGuideBaseView& form) {
    resetShowTitle();
    hvrSwap::push(*this, form.shared_from_this(), tableView_, hvrSwap::kFromLeft);
    // The list keeps its rows: it is not asked again.
    tableView_->prepareSomething();
}
