#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/framework/UICustomKeyBoard.h"

namespace ui {
class TextField;
}

// The positions of the ordinary account: name and code locked at the left,
// the floating profit red or green by its sign. A tapped position offers
// buying or selling it on the order form, or resetting its reference cost
// on the counter (typed on the price keypad).
class StockCCView : public SMTradeQueryView, public TradePositionsTarget, public UICustomKeyBoardDelegate {
public:
    static constexpr const char* kResetCostKey = "TradeResetCCCost";
    static constexpr int kCostAlertTag = 101;
    static constexpr int kCostConfirmTag = 102;
    static constexpr int kCostDoneTag = 103;
    static constexpr int kActionListTag = 10;

    explicit StockCCView(const gfx::Rect& frame);
    ~StockCCView() override;

    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;

    void setM_hasChangePriceFun(bool on) override { hasChangePriceFun_ = on; }
    bool m_hasChangePriceFun() const { return hasChangePriceFun_; }
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- The new cost
    void showKeyBoard(ui::TextField* field);
    void onKeyPressed(const std::string& key) override;
    void closeKeyBoard(ui::TextField* field);
    ui::TextField* m_newPriceField() const { return newPriceField_.get(); }
    int m_nIndex() const { return index_; }

protected:
    // The row's action list, and what a button of it does; the credit
    // positions page has its own.
    virtual std::vector<std::string> actionTitles() const { return {"买入", "卖出", "调整成本价", "取消"}; }
    virtual void actionChosen(int button);
    void showCostAlert();
    bool validRow() const { return index_ >= 0 && index_ < rowCount(); }

private:
    void confirmCost();
    void sendCost();

    bool hasChangePriceFun_ = false;
    int index_ = -1;
    std::shared_ptr<ui::TextField> newPriceField_;
    std::shared_ptr<UICustomKeyBoard> keyboard_;
};
