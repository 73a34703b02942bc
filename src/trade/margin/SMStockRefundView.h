#pragma once

#include "trade/margin/SMStockBSView.h"

namespace ui {
class Label;
}

// Returning borrowed shares: buy to return (type 0, "买券还券", credit flag
// "B"), an order like the collateral buy, and return in kind (type 1,
// "现券还券", credit flag "3", bsflag "0w"), which gives back shares the
// credit account holds, without price or order type. Both show the shares
// still owed ("需还数量"); the return-in-kind form picks a code from the
// open contracts with "持".
class SMStockRefundView : public SMStockBSView {
public:
    static constexpr const char* kContractsKey = "TradeReqQueryCC";

    SMStockRefundView(const gfx::Rect& frame, int type);

    TradeRequestText orderText(int sfunc, bool buySide) override;
    TradeRequestText stockInfoText() override;
    std::string orderFlag() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void SendQueryMaxVolumn(const std::string& price) override;
    void verifyInput() override;
    void clearData() override;
    void showCCPicker() override;
    void setStockCode(const std::string& code, const std::string& account, const std::string& quantity) override;
    using StockBSView::setStockCode;

    // "买券还券" or "现券还券".
    std::string kindWord() const;
    ui::Label& m_needRefundLabel() { return *needRefundLabel_; }

protected:
    void stockInfoRead(ZELTCRS& info) override;
    void clearAfterSubmit(bool placed) override;

private:
    bool buysToReturn() const { return m_bsType() == 0; }

    std::shared_ptr<ui::Label> needRefundLabel_;
};
