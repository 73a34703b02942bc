#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/TradeDateQueryView.h"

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
class FundCJView : public TradeDateQueryView {
public:
    explicit FundCJView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    int pageSize() override { return 20; }
    TradeRequestText queryText(bool more) override;
};
