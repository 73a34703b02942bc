#pragma once

#include <string>

#include "trade/framework/SMTradeQueryView.h"

// The 澄利通 contract lists that act on a tapped contract: the contracts the
// action applies to (500/151 by qrytype), a confirmation naming the
// contract, a one-try submit, a success message whose closing reloads the
// list. A member states its values.
class dlqContractActionList : public SMTradeQueryView {
public:
    static constexpr int kConfirmTag = 101;
    static constexpr int kDoneTag = 102;

    struct Spec {
        std::string listKey;
        std::string qrytype;
        std::string submitKey;
        int submitFunction = 0;
        std::string action;
        std::string operation;   // the confirmation's 操作类别
        std::string closing;     // the confirmation's last sentence
        std::string title;       // the confirmation's title
        std::string success;     // the success message; "%@" takes the reply's sno
        std::string checkIn = "委托查询"; // the menu's entry where the submit shows
    };

    dlqContractActionList(const gfx::Rect& frame, Spec spec);
    static TradeGridRecipe recipe();

    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    int m_nIndex() const { return index_; }
    const Spec& spec() const { return spec_; }

private:
    void submit();

    Spec spec_;
    int index_ = -1;
};
