#pragma once

#include "trade/products/dlqDateQueryView.h"

// "成交查询" of 澄利通: today's deals at once (500/156, dated by trddate),
// or a range's (500/157, dated by bizdate) fifty to a page.
class dlqMatchQuery : public dlqDateQueryView {
public:
    explicit dlqMatchQuery(const gfx::Rect& frame);
    // dateField: "trddate" for the day, "bizdate" for a range.
    static TradeGridRecipe recipe(const std::string& dateField);
    int pageSize() override;
    TradeRequestText queryText(bool more) override;

protected:
    void queryWayChanged() override;
};
