#pragma once

#include <map>
#include <string>
#include <vector>

#include "trade/framework/SMTradeQueryView.h"

class dlqReservationTableViewDelegate {
public:
    virtual ~dlqReservationTableViewDelegate() = default;
    virtual void selectData(const std::map<std::string, std::string>& record) = 0;
};

// The contracts that can be booked for an early repurchase (500/151,
// qrytype "3"), every field but the unlist's a column under its
// description; a tapped row goes to the delegate.
class dlqReservationTableView : public SMTradeQueryView {
public:
    static constexpr const char* kKey = "TradeRequestReservationInfo";
    explicit dlqReservationTableView(const gfx::Rect& frame);

    static const std::vector<std::string>& unlist();
    // "|autoflag|brkcontflag|": each unlisted name followed by a bar.
    static std::optional<std::string> getUnlistString();
    static bool isInUnlistString(const std::optional<std::string>& name);

    void updateData() { prepareSomething(); }
    void selectIndex(int row) { rowSelected(row); }
    void rowSelected(int row) override;
    TradeRequestText queryText(bool more) override;
    void layoutSubviews() override;

    dlqReservationTableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(dlqReservationTableViewDelegate* delegate) { delegate_ = delegate; }

private:
    dlqReservationTableViewDelegate* delegate_ = nullptr;
};
