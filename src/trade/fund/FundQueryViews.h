#pragma once

#include <cstdint>
#include <memory>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

// The open-end fund lists: each page is its request and its columns.

// "基金账户查询": the customer's accounts at the fund companies (500/43).
class FundAccountView : public SMTradeQueryView {
public:
    explicit FundAccountView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};

// "当日委托": today's fund orders (500/45).
class FundOrderView : public SMTradeQueryView {
public:
    explicit FundOrderView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};

// "基金行情查询": the funds' quotes, 20 a page (500/50).
class FundMarketView : public SMTradeQueryView {
public:
    explicit FundMarketView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    int pageSize() override { return 20; }
    TradeRequestText queryText(bool more) override;
};

// "成交查询": fund deals in a date range, 20 a page (500/42), under the
// date bar (both dates start as today; "查询" starts the range anew).
class FundCJView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    static constexpr double kDateBarHeight = 40;

    explicit FundCJView(const gfx::Rect& frame);
    ~FundCJView() override;
    static TradeGridRecipe recipe();
    int pageSize() override { return 20; }
    TradeRequestText queryText(bool more) override;
    void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) override;
    void setTradeFrame(const gfx::Rect& frame) override;

    UISelectDateView& dateBar() const { return *dateBar_; }
    std::int32_t startDate() const { return startDate_; }
    std::int32_t endDate() const { return endDate_; }

private:
    std::shared_ptr<UISelectDateView> dateBar_;
    std::int32_t startDate_ = 0;
    std::int32_t endDate_ = 0;
};
