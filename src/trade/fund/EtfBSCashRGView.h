#pragma once

#include "trade/fund/ListedFundForm.h"

// "网下现金认购": ETF units subscribed offline with cash (flag 0K): the ETF's
// information (500/4) gives its name, the subscription limit and the usable
// cash; the order is 500/220.
class EtfBSCashRGView : public ListedFundForm {
public:
    static constexpr const char* kFlag = "0K";

    explicit EtfBSCashRGView(const gfx::Rect& frame);

    void sendQueryTradeInfo() override;
    void verifyInput() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;

private:
    void submit();
};
