#pragma once

#include "trade/fund/FundRowCancelList.h"

// "ETF撤单查询": the ETF subscriptions the counter can still withdraw
// (500/231, no paging); a tapped order, once confirmed, is withdrawn with
// one try (500/230) by its system date and number.
class EtfCancelView : public FundRowCancelList {
public:
    static constexpr int kResultTag = 103;

    explicit EtfCancelView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

protected:
    std::string confirmTitle() const override { return "委托撤单确认"; }
    std::string confirmMessage(const FundRecord& row) const override;
    const char* cancelKey() const override { return "CancelConfirm"; }
    const char* cancelCheckIn() const override { return "ETF撤单查询"; }
    TradeRequestText cancelText(const FundRecord& row) const override;
    std::string resultText(const std::string&) const override { return "撤单申请已提交"; }
};
