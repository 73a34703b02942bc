#pragma once

#include "trade/framework/TradeDateQueryView.h"

// "预约取款查询" of the cash products: the withdrawal bookings of a range of
// days (500/213, status "9"), first today and the thirty days ahead; the
// bar lets the days lie in the future, where bookings are.
class CashWithdrawqlsQueryView : public TradeDateQueryView {
public:
    static constexpr double kBarHeight = 40;
    explicit CashWithdrawqlsQueryView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

    UISelectDateView& selectDateView() const { return dateBar(); }
};
