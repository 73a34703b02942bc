/*
 * Declares the page that owns the offer list and both buy forms and is the delegate of all three.
 * The list reports a picked offer to it and a form reports its cancelling, so the children need
 * not know each other.
 */
#pragma once

#include <memory>

#include "trade/products/hvrBaseView.h"
#include "trade/products/hvrBuyGuideBaseView.h"
#include "trade/products/hvrBuyGuideTableView.h"

class hvrBuyGuidePurchaseView;
class hvrBuyGuideReservationView;

// "买入向导": the offers, then the buy form (type "0") or the booked-buy form
// (type "1"); going back shows the same list again.
class hvrBuyGuideView : public hvrBaseView,
                        public hvrBuyGuideTableViewDelegate,
                        public hvrBuyGuideBaseViewDelegate {
public:
    explicit hvrBuyGuideView(const gfx::Rect& frame);
    void prepareSomething() override;
    void hvrBuyGuideTableView(class hvrBuyGuideTableView& list, const hvrRecord& record) override;
    void CancelByhvrBuyGuideBaseView(hvrBuyGuideBaseView& form) override;

    // "class" names the type here, since the method of the same name hides it inside this page.
    class hvrBuyGuideTableView& tableView() const { return *tableView_; }
    hvrBuyGuidePurchaseView& purchaseView() const { return *purchaseView_; }
    hvrBuyGuideReservationView& reservationView() const { return *reservationView_; }

private:
    // The three views are created once and held by the page, so they keep their contents between
    // swaps.
    std::shared_ptr<class hvrBuyGuideTableView> tableView_;
    std::shared_ptr<hvrBuyGuidePurchaseView> purchaseView_;
    std::shared_ptr<hvrBuyGuideReservationView> reservationView_;
};
