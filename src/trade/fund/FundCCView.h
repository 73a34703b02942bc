#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/fund/FundRecord.h"

// "份额查询": the customer's fund holdings with the profit coloured; a
// tapped row offers "基金申购", "基金赎回", "基金转换" and "分红设置", which
// open that form on the holding through the fund container.
class FundCCView : public SMTradeQueryView, public FundConvertSource {
public:
    static constexpr int kActionTag = 10;

    explicit FundCCView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    void setFundDelegate(FundTradeSubViewDelegate* delegate) override { delegate_ = delegate; }

    int m_nIndex() const { return index_; }

private:
    FundTradeSubViewDelegate* delegate_ = nullptr;
    int index_ = -1;
};
