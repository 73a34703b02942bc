#pragma once

#include "trade/products/hvrBuyGuideBaseView.h"

// The 澄盈宝 booked-buy form: 500/1520, booking kind 1, action "A", on the
// execution date the offer names.
class hvrBuyGuideReservationView : public hvrBuyGuideBaseView {
public:
    explicit hvrBuyGuideReservationView(const gfx::Rect& frame);

protected:
    TradeRequestText submitText() const override;
};
