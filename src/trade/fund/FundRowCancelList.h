#pragma once

#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/fund/FundRecord.h"

// The cycle of the fund cancel lists: the list, a tapped row's confirmation
// (tag 101, "确认" on red, "取消"), a one-try cancel built from that row
// (which acts on the row's order: its number and day), the
// result under "温馨提示" (tag resultTag) and, when it is closed, the list
// again. A page states its confirmation, its cancel request and its result.
class FundRowCancelList : public SMTradeQueryView {
public:
    static constexpr int kConfirmTag = 101;

    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    int m_nIndex() const { return index_; }

protected:
    FundRowCancelList(const gfx::Rect& frame, std::string listKey, TradeGridRecipe recipe, int resultTag);

    virtual std::string confirmTitle() const = 0;
    virtual std::string confirmMessage(const FundRecord& row) const = 0;
    virtual const char* cancelKey() const = 0;
    // The menu entry where the cancel shows (the list itself).
    virtual const char* cancelCheckIn() const = 0;
    virtual TradeRequestText cancelText(const FundRecord& row) const = 0;
    // The result text of a reply with a row.
    virtual std::string resultText(const std::string& sno) const = 0;
    // The text of a cancel reply without a row: the counter may or may not
    // have withdrawn the order, and the list shows which.
    virtual std::string unknownResultText() const { return "撤单结果未知，请刷新本页，查看该委托是否仍可撤单"; }

private:
    void cancel();
    // How a cancel's reply is told, in the page's words (resultText, unknownResultText).
    TradeSubmitTeller cancelTeller() const;

    int resultTag_;
    int index_ = -1;
};
