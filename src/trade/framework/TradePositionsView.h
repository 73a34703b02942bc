#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UICustomKeyBoard.h"

namespace ui {
class TextField;
}

// A positions page: the holdings grid whose tapped row offers the page's
// actions, one of them resetting the row's reference cost on the counter.
// The cost is typed into the "重置成本" alert on the price keypad, checked
// (a price above zero), confirmed, and sent once; once the counter has
// taken it, closing the answer asks the positions again. A page states its
// row actions, its confirmation's texts and its cost request.
class TradePositionsView : public SMTradeQueryView, public UICustomKeyBoardDelegate {
public:
    static constexpr const char* kResetCostKey = "TradeResetCCCost";
    static constexpr int kActionListTag = 10;
    static constexpr int kCostAlertTag = 101;
    static constexpr int kCostConfirmTag = 102;
    static constexpr int kCostDoneTag = 103;

    ~TradePositionsView() override;

    // How a page words and checks the cost reset.
    struct CostTexts {
        std::string confirmTitle;
        // The row's fields the confirmation names: "确认要把name[code]参考成本从cost修改为…吗？".
        std::string nameField, codeField, costField;
        // The answer once the counter took it.
        std::string done;
        // The answer when the reply does not report a changed row; empty: none.
        std::string unknown;
        // The menu's entry where the changed cost shows.
        std::string checkIn;
        // The typed cost must also keep the price rule ("." and "0." refused).
        bool priceRule = false;
        // Failures show under "错误提示" with the message as it came.
        bool failuresAsErrors = false;
        // The cost field starts without capitals.
        bool noCapitals = false;
    };

    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- The new cost
    void showKeyBoard(ui::TextField* field);
    void onKeyPressed(const std::string& key) override;
    void closeKeyBoard(ui::TextField* field);
    ui::TextField* m_newPriceField() const { return newPriceField_.get(); }
    int m_nIndex() const { return index_; }

protected:
    TradePositionsView(const gfx::Rect& frame, TradeGridRecipe recipe, CostTexts costTexts);

    // What a button of the row's action list does.
    virtual void actionChosen(int button) = 0;
    // The cost request for the chosen row (the row's pairs, then the cost).
    virtual TradeRequestText costText(const std::string& cost) const = 0;

    void chooseRow(int row) { index_ = row; }
    bool validRow() const { return index_ >= 0 && index_ < rowCount(); }
    // A field of the chosen row; empty without one.
    std::string rowField(const std::string& name) const;
    void showCostAlert();

private:
    void confirmCost();
    void sendCost();

    CostTexts costTexts_;
    // How the reset's reply is told (costTexts_).
    TradeSubmitTeller costTeller() const;
    int index_ = -1;
    std::shared_ptr<ui::TextField> newPriceField_;
    std::shared_ptr<UICustomKeyBoard> keyboard_;
};
