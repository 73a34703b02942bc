#pragma once

// Two pages written the way the order and list pages are written on the
// framework's bases: a stock buy form (its rows, checks and requests) and
// the day's orders (its request and columns). The tests drive them against
// the fake network and the demo counter.

#include <string>

#include "trade/framework/SMTradeFunStockBSView.h"
#include "trade/framework/SMTradeQueryView.h"

class ExampleBuyForm : public SMTradeFunStockBSView {
public:
    explicit ExampleBuyForm(const gfx::Rect& frame);

    std::vector<TradeOrderType> getOrderTypeArray() override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxVolumn(const std::string& price) override;
    void SendQueryMaxBuyVolumn() override;
    void verifyInput() override;

    int precision() const { return precision_; }

private:
    void showStock(const ZELTCRS::List& sets);
    void showMaximum(const std::string& quantity);
    void submit();

    int precision_ = 0;
    std::string referencePrice_;
};

class ExampleOrdersQuery : public SMTradeQueryView {
public:
    explicit ExampleOrdersQuery(const gfx::Rect& frame);

    static TradeGridRecipe recipe();
    int pageSize() override { return 20; }
    TradeRequestText queryText(bool more) override;
};
