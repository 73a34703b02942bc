#pragma once

#include "trade/framework/TradePositionsView.h"
#include "trade/fund/FundRecord.h"

// "份额查询": the customer's fund holdings with the profit coloured; a
// tapped row offers "基金申购", "基金赎回", "基金转换" and "分红设置", which
// open that form on the holding through the fund container, and "重置成本",
// which sets the holding's reference cost on the counter (500/204).
class FundCCView : public TradePositionsView, public FundConvertSource {
public:
    static constexpr int kActionTag = kActionListTag;

    explicit FundCCView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void setFundDelegate(FundTradeSubViewDelegate* delegate) override { delegate_ = delegate; }

protected:
    void actionChosen(int button) override;
    TradeRequestText costText(const std::string& cost) const override;

private:
    FundTradeSubViewDelegate* delegate_ = nullptr;
};
