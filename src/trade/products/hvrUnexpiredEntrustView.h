/*
 * Declares a page that owns a table of contracts and three action forms, and that listens to both
 * kinds as their delegate. The table's callback brings an action type together with the record it
 * applies to, and the form's callback names the form being cancelled.
 */
#pragma once

#include <memory>

#include "trade/products/hvrBaseView.h"
#include "trade/products/hvrUnexpiredEntrustBaseView.h"
#include "trade/products/hvrUnexpiredEntrustTableView.h"

class hvrUnexpiredEntrustRepurchaseView;
class hvrUnexpiredEntrustTerminationView;
class hvrUnexpiredEntrustLargeAppointView;

// "未到期委托": the contracts, then the form of the action chosen in a
// row's menu; going back queries the contracts again.
class hvrUnexpiredEntrustView : public hvrBaseView,
                                public hvrUnexpiredEntrustTableViewDelegate,
                                public hvrUnexpiredEntrustBaseViewDelegate {
public:
    explicit hvrUnexpiredEntrustView(const gfx::Rect& frame);
    void prepareSomething() override;
    // The word "class" before the table's type is needed: inside this class the plain name finds
    // this method, which hides the type. The accessor and the member below spell it out for the
    // same reason.
    void hvrUnexpiredEntrustTableView(class hvrUnexpiredEntrustTableView& list, int type,
                                      const hvrRecord& record) override;
    void CancelByhvrUnexpiredEntrustBaseView(hvrUnexpiredEntrustBaseView& form) override;

    class hvrUnexpiredEntrustTableView& tableView() const { return *tableView_; }
    hvrUnexpiredEntrustRepurchaseView& repurchaseView() const { return *repurchaseView_; }
    hvrUnexpiredEntrustTerminationView& terminationView() const { return *terminationView_; }
    hvrUnexpiredEntrustLargeAppointView& appointView() const { return *appointView_; }

private:
    std::shared_ptr<class hvrUnexpiredEntrustTableView> tableView_;
    std::shared_ptr<hvrUnexpiredEntrustRepurchaseView> repurchaseView_;
    std::shared_ptr<hvrUnexpiredEntrustTerminationView> terminationView_;
    std::shared_ptr<hvrUnexpiredEntrustLargeAppointView> appointView_;
};
