/*
 * Switches between a contract list and three forms, of which one at a time takes the list's place.
 * The list reports the action and the record, the matching form is filled and pushed in, and when
 * the form reports that it is done the list comes back and is queried again. The forms are created
 * once and reused.
 */
#include "trade/products/hvrUnexpiredEntrustView.h"

#include "trade/products/hvrSwap.h"
#include "trade/products/hvrUnexpiredEntrustLargeAppointView.h"
#include "trade/products/hvrUnexpiredEntrustRepurchaseView.h"
#include "trade/products/hvrUnexpiredEntrustTerminationView.h"

hvrUnexpiredEntrustView::hvrUnexpiredEntrustView(const gfx::Rect& frame) : hvrBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    // The class keyword is needed because this class has a method of the same name.
    tableView_ = ui::View::create<class hvrUnexpiredEntrustTableView>(bounds());
    tableView_->setDelegate(this);
    repurchaseView_ = ui::View::create<hvrUnexpiredEntrustRepurchaseView>(bounds());
    repurchaseView_->setDelegate(this);
    terminationView_ = ui::View::create<hvrUnexpiredEntrustTerminationView>(bounds());
    terminationView_->setDelegate(this);
    appointView_ = ui::View::create<hvrUnexpiredEntrustLargeAppointView>(bounds());
    appointView_->setDelegate(this);
    addSubview(tableView_);
}

void hvrUnexpiredEntrustView::prepareSomething() {
    tableView_->updateData();
}

void hvrUnexpiredEntrustView::hvrUnexpiredEntrustTableView(class hvrUnexpiredEntrustTableView&, int type,
                                                           const hvrRecord& record) {
    std::shared_ptr<hvrUnexpiredEntrustBaseView> form;
    std::string title;
    if (type == 0) {
        form = repurchaseView_;
        title = "提前购回";
    } else if (type == 1) {
        form = terminationView_;
        title = "续做调整";
    } else {
        // Any type other than 0 and 1 ends up here.
        form = appointView_;
        title = "大额购回预约";
    }
    setShowTitle(title);
    // Filled before the push, so a reused form does not slide in with the former contract's texts.
    form->setDataByDic(record);
    hvrSwap::push(*this, tableView_, form, hvrSwap::kFromRight);
}

void hvrUnexpiredEntrustView::CancelByhvrUnexpiredEntrustBaseView(hvrUnexpiredEntrustBaseView& form) {
    resetShowTitle();
    // shared_from_this needs a form owned by a shared pointer, as those from ui::View::create are.
    hvrSwap::push(*this, form.shared_from_this(), tableView_, hvrSwap::kFromLeft);
    tableView_->updateData();
}
