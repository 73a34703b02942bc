#pragma once

#include <cstdint>
#include <memory>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

// "预约取款查询" of the cash products: the withdrawal bookings of a range of
// days (500/213, status "9"), first today and the thirty days ahead; the
// bar lets the days lie in the future, where bookings are.
class CashWithdrawqlsQueryView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    static constexpr double kBarHeight = 40;
    explicit CashWithdrawqlsQueryView(const gfx::Rect& frame);
    ~CashWithdrawqlsQueryView() override;
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) override;

    UISelectDateView& selectDateView() const { return *selectDateView_; }
    std::int32_t startDate() const { return startDate_; }
    std::int32_t endDate() const { return endDate_; }

private:
    std::shared_ptr<UISelectDateView> selectDateView_;
    std::int32_t startDate_ = 0;
    std::int32_t endDate_ = 0;
};
