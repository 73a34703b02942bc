#pragma once

#include <string>
#include <vector>

#include "trade/framework/SMTradeQueryView.h"

// The shareholder accounts of the login (股东列表), asked when the page is
// built. The market and account-type codes are hidden: the counter is asked
// to leave them out ("unlist") and the page hides them too.
class SMStockAccountView : public SMTradeQueryView {
public:
    explicit SMStockAccountView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "TradeRequestAccount", recipe()) {
        setSingleLockedValue();
        prepareSomething();
    }
    static TradeGridRecipe recipe() {
        TradeGridRecipe r;
        r.hidden = {"market", "secuidtype"};
        r.leftAligned = 1;
        return r;
    }
    // "|market|secuidtype|", or empty without hidden columns.
    static std::string getUnlistString() {
        std::string text;
        for (const auto& name : recipe().hidden)
            if (!name.empty()) text += "|" + name;
        return text.empty() ? text : text + "|";
    }
    TradeRequestText queryText(bool) override {
        TradeRequestText text;
        text.functions(500, 100, true).session();
        if (const std::string unlist = getUnlistString(); !unlist.empty()) text.pair("unlist", unlist);
        return text;
    }
};
