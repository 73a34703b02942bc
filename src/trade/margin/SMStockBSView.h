#pragma once

#include "trade/stock/StockBSView.h"

// The order form of the credit account with the customer's own means:
// collateral buy (type 0, credit flag 6) and collateral sell (type 1,
// credit flag 7). It is the stock order form with the credit pairs in every
// counter request; the other credit forms build on it. Unlike the ordinary
// form it shows no risk tip and sends no consent with the order, and only
// the order's own failures are told. Its order-type row reads "委托类型:"
// until the first stock information arrives, "报价方式:" from then on.
class SMStockBSView : public StockBSView {
public:
    static constexpr const char* kOrderTypeLabel = "委托类型:";
    static constexpr const char* kQuoteTypeLabel = "报价方式:";

    SMStockBSView(const gfx::Rect& frame, int type);
    // A credit form with its own rows, kept as given.
    SMStockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels)
        : StockBSView(frame, type, std::move(labels)) {}

    TradeRequestText orderText(int sfunc, bool buySide) override;

protected:
    // A reverse repo keeps the buy and sell words: only its unit changes.
    bool wordsRepoAsFinancing() const override { return false; }
    bool takesRiskTips() const override { return false; }
    bool tellsLookupFailures() const override { return false; }
    void stockInfoShown() override;
    // A placed order empties the code and what was shown of its stock, the
    // quote panel included; the account stays for the next order.
    void clearAfterSubmit(bool placed) override;

    // Shows the first problem of the code and the quantity under "温馨提示"
    // ("请输入证券代码", "输入的证券代码有误", "请输入<side>数量"); true when
    // there was one.
    bool refuseCodeOrQuantity(const std::string& side);
    // Asks the counter for the codes the "持" button lists (each row's
    // stkcode and stkname) and shows them.
    void askPickList(const std::string& key, const TradeRequestText& text);

private:
    // The collateral forms name the order-type row anew after the first
    // stock information; the forms built on them keep their rows.
    bool quoteLabelAfterInfo_ = false;
};
