#pragma once

#include "trade/framework/TradeDateQueryView.h"

// "资金划转查询": the transfers between own fund accounts over a date range,
// every field of the reply under its description.
class TransInsideLogView : public TradeDateQueryView {
public:
    static constexpr const char* kLogKey = "TransRequestInsideLog";

    explicit TransInsideLogView(const gfx::Rect& frame);

    TradeRequestText queryText(bool more) override;

    UISelectDateView& selectDateView() const { return dateBar(); }
};
