#pragma once

#include "trade/stock/StockBSView.h"

// The order form of the credit account with the customer's own means:
// collateral buy (type 0, credit flag 6) and collateral sell (type 1,
// credit flag 7). It is the stock order form with the credit pairs in every
// counter request; the other credit forms build on it.
class SMStockBSView : public StockBSView {
public:
    SMStockBSView(const gfx::Rect& frame, int type) : StockBSView(frame, type) {}
    SMStockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels)
        : StockBSView(frame, type, std::move(labels)) {}

    TradeRequestText orderText(int sfunc, bool buySide) override;

protected:
    // A reverse repo keeps the buy and sell words: only its unit changes.
    bool wordsRepoAsFinancing() const override { return false; }
    // A placed order empties the fields; the account and the quote panel
    // stay for the next order.
    void clearAfterSubmit(bool placed) override;

    // Shows the first problem of the code and the quantity under "温馨提示"
    // ("请输入证券代码", "输入的证券代码有误", "请输入<side>数量"); true when
    // there was one.
    bool refuseCodeOrQuantity(const std::string& side);
    // Asks the counter for the codes the "持" button lists (each row's
    // stkcode and stkname) and shows them.
    void askPickList(const std::string& key, const TradeRequestText& text);
};
