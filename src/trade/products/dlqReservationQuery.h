#pragma once

#include "trade/products/dlqDateQueryView.h"

// "预约流水查询" of 澄利通: the booking log of a date range (500/218),
// first the seven days up to today.
class dlqReservationQuery : public dlqDateQueryView {
public:
    explicit dlqReservationQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};
