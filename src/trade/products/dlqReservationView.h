#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/products/dlqReservationRepurchaseView.h"
#include "trade/products/dlqReservationTableView.h"

// "购回预约" of 澄利通: the bookable contracts; a tapped contract slides
// the booking form in from the right, leaving it slides the list (as it was
// loaded) back from the left.
class dlqReservationView : public SMTradeBaseView,
                           public dlqReservationTableViewDelegate,
                           public dlqReservationRepurchaseViewDelegate {
public:
    explicit dlqReservationView(const gfx::Rect& frame);
    ~dlqReservationView() override;

    void prepareSomething() override;
    void selectData(const std::map<std::string, std::string>& record) override;
    void reset() override;

    dlqReservationTableView& tableView() const { return *tableView_; }
    dlqReservationRepurchaseView& repurchaseView() const { return *repurchaseView_; }

private:
    std::shared_ptr<dlqReservationTableView> tableView_;
    std::shared_ptr<dlqReservationRepurchaseView> repurchaseView_;
};
