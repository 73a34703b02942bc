#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/FundTransferInfo.h"
#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// Moves money between the customer's bank account and the fund account
// (type 0 bank to securities, 1 securities to bank) or asks the bank for its
// balance (type 2). The bank links are loaded once per trade session into
// TradeDataBase; an empty answer is not asked again on this page.
class SMTransView : public SMTradeBaseView {
public:
    SMTransView(const gfx::Rect& frame, int type);
    ~SMTransView() override;

    void prepareSomething() override;
    void clearData() override;
    void submitTrans();
    void showMoneyList();
    void showBankList();

    // The transfer-type code of the page: "1", "2" or "4".
    std::string selectedBankTranType() const;
    std::optional<FundTransferInfo> selectedEntry() const;
    // The text of an amount the counter could move, or the refusal.
    static std::optional<std::string> amountRefusal(const std::string& amount);

    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void layoutSubviews() override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- Read by tests
    bool m_bShowZJPwdField() const { return m_bShowZJPwdField_; }
    bool m_bShowBankPwdField() const { return m_bShowBankPwdField_; }
    ui::TextField& m_dataField() const { return *m_dataField_; }
    ui::TextField& m_passwordField() const { return *m_passwordField_; }
    ui::TextField& m_bankPasswordField() const { return *m_bankPasswordField_; }
    ui::Button& m_moneyNameBtn() const { return *m_moneyNameBtn_; }
    ui::Button& m_bankNameBtn() const { return *m_bankNameBtn_; }
    ui::Button& m_submitBtn() const { return *submitBtn_; }

    static constexpr const char* kTransInfoKey = "TransRequestTransInfo";
    static constexpr const char* kBankTransKey = "TransRequestBankTrans";
    static constexpr const char* kBalanceKey = "TransRequestQueryBankBalance";
    // A transfer's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "转账结果未知，请到\"银证转账查询\"中查看转账是否已提交，以免重复转账";

private:
    void sendTransInfo();
    void readTransInfo(const ZELTCRS::List& sets);
    void resetViews();
    void setPwdFlag();
    void retitle();
    void sendTransfer();
    void sendBalance();
    void readResult(const ZELTCRS::List& sets, bool transfer);
    static TradeSubmitTeller transferTeller();
    static std::string bankTitle(const FundTransferInfo& entry);
    std::optional<std::string> selectedMoneyType() const;
    std::shared_ptr<ui::TextField> makeField(const std::string& placeholder, bool secure);
    void editStarted(ui::TextField* field);
    void editReturned(ui::TextField* field);
    void slideForm(double by);

    int transType;
    int m_nMoneySelectIndex = 0;
    int m_nBankSelectIndex = 0;
    bool m_bShowZJPwdField_ = true;
    bool m_bShowBankPwdField_ = true;
    bool askedForLinks_ = false;
    std::shared_ptr<ui::View> form_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::Button> m_moneyNameBtn_, m_bankNameBtn_, submitBtn_, resetBtn_;
    std::shared_ptr<ui::TextField> m_dataField_, m_passwordField_, m_bankPasswordField_;
};
