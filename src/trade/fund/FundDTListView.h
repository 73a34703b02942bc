#pragma once

#include "trade/fund/FundRowCancelList.h"

// "基金定投撤单": the customer's regular investment plans (500/60); a tapped
// plan, once confirmed, is deleted with one try (500/61, action "D").
class FundDTListView : public FundRowCancelList {
public:
    static constexpr int kResultTag = 102;

    explicit FundDTListView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

protected:
    std::string confirmTitle() const override { return "基金定投撤单确认"; }
    std::string confirmMessage(const FundRecord& row) const override;
    const char* cancelKey() const override { return "FundRequestDTCDConfirm"; }
    const char* cancelCheckIn() const override { return "基金定投撤单"; }
    TradeRequestText cancelText(const FundRecord& row) const override;
    std::string resultText(const std::string& sno) const override { return "撤单请求请求已提交,委托序号为:" + sno; }
    std::string unknownResultText() const override {
        return "撤销结果未知，请刷新本页，查看该定投计划是否仍在列表中";
    }
};
