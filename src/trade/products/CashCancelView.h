#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "预约取消" of the cash products: the withdrawal bookings that can still be
// cancelled (500/213, status "0"); a tapped booking is cancelled after a
// confirmation (500/212, action "D", one try).
class CashCancelView : public SMTradeQueryView {
public:
    static constexpr const char* kConfirmKey = "CashCancelRequestConfirm";
    static constexpr int kConfirmTag = 101;
    static constexpr int kDoneTag = 102;

    explicit CashCancelView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    int index() const { return index_; }

private:
    void submit();
    static TradeSubmitTeller cancelTeller();
    int index_ = -1;
};
