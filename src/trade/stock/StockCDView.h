#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeFunStockBSView.h"
#include "trade/framework/SMTradeQueryView.h"

namespace ui {
class Button;
}

// The orders of the session that can still be cancelled, each with a check
// mark; "撤单" cancels the marked one (confirming its details) or the marked
// ones together. A select-all toggle marks or clears every row.
class StockCDView : public SMTradeQueryView {
public:
    static constexpr const char* kCancelKey = "CancelConfirm";
    static constexpr const char* kBatchKey = "CancelBatchConfirm";
    static constexpr int kCancelTag = 101;
    static constexpr int kBatchTag = 102;
    static constexpr int kDoneTag = 103;
    // Where the cancels show: the menu's order query.
    static constexpr const char* kCheckIn = SMTradeFunStockBSView::kOrderCheckIn;
    // A cancel's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "撤单结果未知，请到交易菜单的\"委托查询\"中查看委托是否已撤销，以免重复撤单";

    explicit StockCDView(const gfx::Rect& frame);
    ~StockCDView() override;

    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void queryAnswered() override;

    void selectAllRecord();
    void selectAllRecordWithFlag(bool flag);
    void cancelBtnClicked();
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    ui::Button& m_selectAllBtn() const { return *selectAllBtn_; }
    ui::Button& cancelButton() const { return *cancelBtn_; }
    bool m_bAllSelected() const { return allSelected_; }

private:
    void sendCancel(const std::string& key, TradeSubmitNote note, const TradeRequestText& orders);
    // How a cancel's reply is told (a batch: how many went and how many failed).
    static TradeSubmitTeller cancelTeller(bool batch);
    std::string field(int row, const char* name) const;

    std::shared_ptr<ui::Button> selectAllBtn_;
    std::shared_ptr<ui::Button> cancelBtn_;
    bool allSelected_ = false;
    std::string sendStr_;   // the order part of the next cancel
    int curCancelCnt_ = 0;  // orders in the next batch cancel
    std::string secuid_;
    std::string ordersno_;
};
