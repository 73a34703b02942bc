#pragma once

#include "trade/fund/FundRowCancelList.h"

// "基金撤单": the fund orders the counter can still withdraw (500/55); a
// tapped order, once confirmed, is cancelled with one try (500/37) and the
// list asked again when the result is closed.
class FundCancelTableView : public FundRowCancelList {
public:
    static constexpr int kResultTag = 102;

    explicit FundCancelTableView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

protected:
    std::string confirmTitle() const override { return "基金撤单确认"; }
    std::string confirmMessage(const FundRecord& row) const override;
    const char* cancelKey() const override { return "FundRequestCDConfirm"; }
    const char* cancelCheckIn() const override { return "当日委托"; }
    TradeRequestText cancelText(const FundRecord& row) const override;
    std::string resultText(const std::string& sno) const override { return "撤单请求已提交,委托序号为:" + sno; }
};
