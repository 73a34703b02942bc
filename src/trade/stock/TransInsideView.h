#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/FundTransferInfo.h"
#include "trade/framework/FundTransferList.h"
#include "trade/framework/SMTradeBaseFunView.h"

namespace ui {
class Button;
class TextField;
} // namespace ui

// "资金内转": moves an amount between two of the customer's own fund
// accounts of one currency. The accounts come from the bank links that the
// trade session store keeps (loaded here when no transfer page loaded them
// yet); the out-account's fund password confirms the move.
class TransInsideView : public SMTradeBaseFunView {
public:
    static constexpr const char* kTransInfoKey = "TransRequestTransInfo";
    static constexpr const char* kInsideKey = "TransRequestInside";
    // A transfer's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "划转结果未知，请到\"资金划转查询\"中查看资金是否已划转，以免重复划转";
    static constexpr int kConfirmTag = 15;
    static constexpr int kOutListTag = 200;
    static constexpr int kInListTag = 201;
    static constexpr int kMoneyListTag = 202;

    explicit TransInsideView(const gfx::Rect& frame);
    ~TransInsideView() override;

    void prepareSomething() override;
    void clearData() override;
    void submitTrans();
    // The defaults of the selected currency: the first account out, the
    // second (the first when it is alone) in.
    void resetBankSelect();

    // The selected currency's code and name, and an account of its list
    // (by index) with its display text and fund account.
    std::optional<FundTransferInfo> selectedMoney() const;
    std::optional<FundTransferInfo> getSelectedInfoByIndex(int index) const;
    std::optional<std::string> getSelectedBankByIndex(int index) const;
    std::optional<std::string> getSelectedFundidByIndex(int index) const;

    void showMoneyList();
    void showOutBankList();
    void showInBankList();

    int m_moneySelectIndex = 0;
    int m_bankSelectIndex = 0;
    int m_bankSelectInIndex = 0;
    ui::Button& m_moneyNameBtn() const { return *moneyNameBtn_; }
    ui::Button& m_bankNameBtn() const { return *bankNameBtn_; }
    ui::Button& m_bankInBtn() const { return *bankInBtn_; }
    ui::TextField& m_dataField() const { return *dataField_; }
    ui::TextField& m_passwordField() const { return *passwordField_; }

    // ---- Form
    int getFieldCount() override { return 6; }
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    FundTransferList accounts() const;
    // An account's text in the lists and on the buttons: bank, account,
    // main mark.
    static std::string accountTitle(const FundTransferInfo& entry);
    void loadBankLinks(const ZELTCRS::List& sets);
    void showBankList(int tag, const std::string& title);
    void bankChosen(int tag, int row);
    void retitle();
    void sendTransfer();
    static TradeSubmitTeller transferTeller();

    std::shared_ptr<ui::Button> moneyNameBtn_;
    std::shared_ptr<ui::Button> bankNameBtn_;
    std::shared_ptr<ui::Button> bankInBtn_;
    std::shared_ptr<ui::TextField> dataField_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::Button> submitBtn_;
    std::shared_ptr<ui::Button> resetBtn_;
};
