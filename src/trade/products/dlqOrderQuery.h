#pragma once

#include "trade/products/dlqDateQueryView.h"

// "委托查询" of 澄利通: today's orders at once (500/154), or a range's
// (500/155) fifty to a page.
class dlqOrderQuery : public dlqDateQueryView {
public:
    static constexpr int kPageCount = 50;
    explicit dlqOrderQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    int pageSize() override { return m_nQueryWay() == 1 ? kPageCount : 0; }
    TradeRequestText queryText(bool more) override;
};

// The order and deal lists' request: the day's function without dates, or
// the range's with them; then the session and the paging pairs.
TradeRequestText dlqDatedListText(const dlqDateQueryView& page, int todayFunction, int rangeFunction, bool more);
