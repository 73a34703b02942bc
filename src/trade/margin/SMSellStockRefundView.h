#pragma once

#include "trade/margin/SMStockBSView.h"

namespace ui {
class Label;
}

// Sell to repay ("卖券还款", credit flag "b"): the collateral sell form whose
// proceeds pay the financing debt. It shows the money owed ("需还金额") in
// place of the usable funds; a position picked with "持" gives only its code.
class SMSellStockRefundView : public SMStockBSView {
public:
    SMSellStockRefundView(const gfx::Rect& frame, int type);

    TradeRequestText orderText(int sfunc, bool buySide) override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void SendQueryMaxVolumn(const std::string& price) override {}
    void verifyInput() override;
    void clearData() override;
    void setStockCode(const std::string& code, const std::string& account, const std::string& quantity) override;
    using StockBSView::setStockCode;

    ui::Label& m_needRefundLabel() { return *needRefundLabel_; }

protected:
    void stockInfoRead(ZELTCRS& info) override;
    void clearAfterSubmit(bool placed) override;

private:
    std::shared_ptr<ui::Label> needRefundLabel_;
};
