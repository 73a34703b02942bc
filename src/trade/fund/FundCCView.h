#pragma once

#include <memory>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "trade/fund/FundRecord.h"

namespace ui {
class TextField;
}

// "份额查询": the customer's fund holdings with the profit coloured; a
// tapped row offers "基金申购", "基金赎回", "基金转换" and "分红设置", which
// open that form on the holding through the fund container, and "重置成本",
// which sets the holding's reference cost on the counter (500/204).
class FundCCView : public SMTradeQueryView, public FundConvertSource, public UICustomKeyBoardDelegate {
public:
    static constexpr int kActionTag = 10;
    static constexpr int kCostAlertTag = 101;
    static constexpr int kCostConfirmTag = 102;
    static constexpr int kCostDoneTag = 103;
    static constexpr const char* kResetCostKey = "TradeResetCCCost";

    explicit FundCCView(const gfx::Rect& frame);
    ~FundCCView() override;
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    void setFundDelegate(FundTradeSubViewDelegate* delegate) override { delegate_ = delegate; }

    // ---- The new cost
    void showKeyBoard(ui::TextField* field);
    void onKeyPressed(const std::string& key) override;
    void closeKeyBoard(ui::TextField* field);
    ui::TextField* m_newPriceField() const { return newPriceField_.get(); }
    int m_nIndex() const { return index_; }

private:
    bool validRow() const { return index_ >= 0 && index_ < rowCount(); }
    void actionChosen(int button);
    void showCostAlert();
    void confirmCost();
    void sendCost();

    FundTradeSubViewDelegate* delegate_ = nullptr;
    int index_ = -1;
    std::shared_ptr<ui::TextField> newPriceField_;
    std::shared_ptr<UICustomKeyBoard> keyboard_;
};
