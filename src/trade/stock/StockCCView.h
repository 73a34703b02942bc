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

private:
    void actionChosen(int button);
    void showCostAlert();
    void confirmCost();
    void sendCost();
    bool validRow() const { return index_ >= 0 && index_ < rowCount(); }

    bool hasChangePriceFun_ = false;
    int index_ = -1;
    std::shared_ptr<ui::TextField> newPriceField_;
    std::shared_ptr<UICustomKeyBoard> keyboard_;
};
