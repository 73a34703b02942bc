#pragma once

#include <cstdint>
#include <memory>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

// "资金划转查询": the transfers between own fund accounts over a date range,
// every field of the reply under its description.
class TransInsideLogView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    static constexpr const char* kLogKey = "TransRequestInsideLog";

    explicit TransInsideLogView(const gfx::Rect& frame);
    ~TransInsideLogView() override;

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
