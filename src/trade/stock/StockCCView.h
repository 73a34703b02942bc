#pragma once

#include <string>
#include <vector>

#include "trade/framework/TradePageHooks.h"
#include "trade/framework/TradePositionsView.h"

// The positions of the ordinary account: name and code locked at the left,
// the floating profit red or green by its sign. A tapped position offers
// buying or selling it on the order form, or resetting its reference cost
// on the counter (typed on the price keypad).
class StockCCView : public TradePositionsView, public TradePositionsTarget {
public:
    explicit StockCCView(const gfx::Rect& frame);
    ~StockCCView() override;

    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

    void setM_hasChangePriceFun(bool on) override { hasChangePriceFun_ = on; }
    bool m_hasChangePriceFun() const { return hasChangePriceFun_; }
    void rowSelected(int row) override;
    // A closed alert (no button) does nothing.
    void alertView(ui::AlertView& alert, int buttonIndex) override;

protected:
    // The row's action list, and what a button of it does; the credit
    // positions page has its own.
    virtual std::vector<std::string> actionTitles() const { return {"买入", "卖出", "调整成本价", "取消"}; }
    void actionChosen(int button) override;
    TradeRequestText costText(const std::string& cost) const override;

private:
    bool hasChangePriceFun_ = false;
};
