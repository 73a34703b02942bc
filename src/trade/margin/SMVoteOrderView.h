#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeFunStockBSView.h"

// The online vote at a shareholder meeting (网上投票): vote code, proposal
// code, shareholder account, opinion (同意 / 反对 / 弃权) and whether the
// voter is a related party, on the order form's rows without the quote
// panel. "投票" checks, confirms and sends the vote once.
class SMVoteOrderView : public SMTradeFunStockBSView {
public:
    static constexpr const char* kSubmitKey = "VoteRequestSubmit";
    static constexpr int kOpinionListTag = 1010;
    static constexpr int kRelationListTag = 1011;

    // The type is not used (the menu builds every page with one).
    SMVoteOrderView(const gfx::Rect& frame, int type);
    ~SMVoteOrderView() override;

    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void verifyInput() override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    // Both fields sit in the form's first rows, above the keyboard: the
    // form stays where it is (raised, the proposal would leave the page).
    double keyboardRaise(const ui::TextField&) const override { return 0; }
    // The opinion (tag 1) or relation (tag 2) button: its list.
    void showListWithBtn(ui::Button* button);
    // The vote code reached 6 characters: the keyboard closes.
    void voteCodeChanged(ui::TextField* field);

    ui::Button& m_bjBtn() const { return *bjBtn_; }
    ui::Button& m_gxBtn() const { return *gxBtn_; }
    // 1 同意, 2 反对, 3 弃权.
    int m_nBJType = 1;
    // 1 存在关系, 2 不存在关系.
    int m_nGXType = 1;

private:
    void submit();
    void readReply(const ZELTCRS::List& sets);
    static TradeSubmitTeller voteTeller();
    void choose(ui::Button& button, int& type, const std::string& title, int row);

    std::shared_ptr<ui::Button> bjBtn_;
    std::shared_ptr<ui::Button> gxBtn_;
};
