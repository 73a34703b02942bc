#pragma once

#include <string>

#include "trade/stock/StockBSView.h"

// The bond business form, one of six types: financing repo (0), lending
// repo (1), pledge in (2) and out (3) at the fixed price 1.00, convertible
// conversion (4) and put-back (5). Every order carries a price; the words
// of the rows, checks and confirmation are the type's own.
class StockBondBSView : public StockBSView {
public:
    struct Hints {
        const char* title;
        const char* bsflag;
        int jmlx;
        const char* code;
        const char* name;
        const char* price;
        const char* quantity;
        const char* maximum;
    };
    // The type's words, flags and business code; null above 5.
    static const Hints* hintsFor(int type);

    StockBondBSView(const gfx::Rect& frame, int type);
    ~StockBondBSView() override;

    std::vector<TradeOrderType> getOrderTypeArray() override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxVolumn(const std::string& price) override;
    void SendQueryMaxBuyVolumn() override {}
    void SendQueryMaxSellVolumn() override;
    void setPrice() override {}
    void verifyInput() override;
    void clearData() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void setStockCode(const std::string& code) override;

    int type() const { return type_; }
    const Hints& hints() const { return *hints_; }

private:
    bool fixedPrice() const { return type_ == 2 || type_ == 3; }
    void readStockInfo(const ZELTCRS::List& sets);
    void submit();

    int type_ = 0;
    const Hints* hints_ = nullptr;
};
