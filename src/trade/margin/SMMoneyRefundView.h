#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseFunView.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// Cash repayment of the margin debt: pick a currency, see the usable funds
// and the debt in it (600/275), type an amount and repay after a
// confirmation (500/76); the result asks for the debt again.
class SMMoneyRefundView : public SMTradeBaseFunView {
public:
    static constexpr const char* kDebtKey = "RefundRequestQueryBankBalance";
    static constexpr const char* kSubmitKey = "RefundRequestSubmit";
    static constexpr int kCurrencySheetTag = 201;
    static constexpr int kConfirmTag = 1001;
    static constexpr int kResultTag = 1002;
    // A repayment's reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "还款结果未知，请到交易菜单的\"信用资产\"中查看负债是否已偿还，以免重复还款";
    // How far the table rises while the amount is typed, so that the field
    // shows above the keyboard.
    static constexpr double kAmountRaise = 80;

    struct Currency {
        const char* name;
        const char* moneytype;
        const char* unit;
    };
    static const std::vector<Currency>& currencies();

    explicit SMMoneyRefundView(const gfx::Rect& frame);
    ~SMMoneyRefundView() override;

    int getFieldCount() override { return 5; }
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    void queryDebt();
    void showMoneyList();
    void menuSelected(int index);
    void submitRefund();
    void clearData() override;
    // The amount field begins editing: the table rises / its return key:
    // the keyboard goes and the table comes back (as it does whenever the
    // keyboard goes).
    void showKeyPopView(ui::TextField* field);
    void closeKeyBoard(ui::TextField* field);

    int m_nMoneySelectIndex() const { return moneyIndex_; }
    const std::string& fundavl() const { return fundavl_; }
    const std::string& debt() const { return debt_; }
    ui::TextField& refundField() const { return *refundField_; }
    ui::Button& moneyNameBtn() const { return *moneyNameBtn_; }

private:
    const Currency& selected() const;
    std::shared_ptr<ui::View> row(int index, const std::shared_ptr<ui::View>& control);
    void submit();

    int moneyIndex_ = 0;
    std::string fundavl_;
    std::string debt_;
    std::shared_ptr<ui::Button> moneyNameBtn_;
    std::shared_ptr<ui::TextField> refundField_;
    std::shared_ptr<ui::Button> refundBtn_;
    std::shared_ptr<ui::Button> resetBtn_;
};
