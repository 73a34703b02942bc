#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "产品信息查询" of the cash products: the cash products on offer (500/216),
// twenty to a page; pulling up loads the next page.
class CashProductInfoQueryView : public SMTradeQueryView {
public:
    static constexpr int kPageCount = 20;
    explicit CashProductInfoQueryView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    int pageSize() override { return kPageCount; }
    TradeRequestText queryText(bool more) override;
};
