#pragma once

#include "trade/margin/SMStockBSView.h"

// The credit orders that borrow from the firm: financing buy (type 0,
// credit flag "a") and short sell (type 1, credit flag "A"). The short-sell
// form has no order-type row (it always sells at a limit, bsflag "S") and
// its "持" button lists the securities that may be sold short.
class SMStockRZBSView : public SMStockBSView {
public:
    static constexpr const char* kShortSellableKey = "TradeReqQueryCC";

    SMStockRZBSView(const gfx::Rect& frame, int type);

    TradeRequestText orderText(int sfunc, bool buySide) override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void verifyInput() override;
    void setStockCode(const std::string& code) override;
    void showCCPicker() override;

    // "融资买入" or "融券卖出".
    std::string operationWord() const;
};
