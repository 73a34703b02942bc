#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/TradeRecords.h"
#include "trade/fund/econtract/EContractProcessBaseView.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
} // namespace ui

// The wizard's step "基金账户开户": a fund account at the fund's company.
// The counter's identity data (fixed lines) and contact data (editable
// lines) with the statement delivery choices (500/250), checked, confirmed
// and sent as the account opening (500/251), every value escaped in full.
class EContractProcessOpenAccountView : public EContractProcessBaseView {
public:
    // A statement delivery list: its records in the reply, each read when
    // it is shown or sent ("iterm" the code sent, "iterm_name" the text
    // shown).
    using Choices = TradeRecords;
    static constexpr int kConfirmTag = 200;
    static constexpr int kBillModeSheetTag = 12;
    static constexpr int kBillDateSheetTag = 13;

    EContractProcessOpenAccountView(const gfx::Rect& frame, std::optional<std::string> tacode,
                                    std::optional<std::string> taname);
    ~EContractProcessOpenAccountView() override;

    void setFrame(const gfx::Rect& frame) override;
    void prepareSomething() override;
    // "继续": the checks, then the confirmation.
    void okClick();
    void showBillDate();
    void showBillMode();
    void setBillDateIndex(int index);
    void setBillModeIndex(int index);
    void setBillDateArray(Choices list);
    void setBillModeArray(Choices list);
    // The whole text is an e-mail address.
    static bool isValidateEmail(const std::string& text);
    // The account opening's request text (values escaped) after the session.
    std::string submitPairs() const;

    void alertView(ui::AlertView& alert, int buttonIndex) override;
    void menuSelected(int index) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // ---- State (readable by tests and screenshots)
    ui::ScrollView& scrollView() const { return *scrollView_; }
    ui::Label& idCardLabel() const { return *idCardLabel_; }
    ui::Label& accountNameLabel() const { return *accountNameLabel_; }
    ui::TextField& addressField() const { return *addressField_; }
    ui::TextField& zipCodeField() const { return *zipCodeField_; }
    ui::TextField& faxField() const { return *faxField_; }
    ui::TextField& phoneField() const { return *phoneField_; }
    ui::TextField& mailField() const { return *mailField_; }
    ui::Button& billDateButton() const { return *billDateButton_; }
    ui::Button& billModeButton() const { return *billModeButton_; }
    ui::Button& okButton() const { return *okButton_; }
    int billDateIndex() const { return billDateIndex_; }
    int billModeIndex() const { return billModeIndex_; }
    const Choices& billDateArray() const { return billDateArray_; }
    const Choices& billModeArray() const { return billModeArray_; }

private:
    struct Row {
        std::shared_ptr<ui::Label> title;
        std::shared_ptr<ui::View> content;
    };
    void readCustomer(const ZELTCRS::List& sets);
    void submit();
    void showChoices(int tag, const char* title, const Choices& list);
    void choose(const Choices& list, int& current, ui::Button& button, int index);
    std::shared_ptr<ui::Label> valueLabel();
    std::shared_ptr<ui::TextField> textField(const std::string& placeholder);
    std::shared_ptr<ui::Button> choiceButton(const std::string& title, void (EContractProcessOpenAccountView::*action)());

    std::optional<std::string> tacode_, taname_;
    std::string idCardType_, gender_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<Row> rows_;
    std::shared_ptr<ui::Label> ofNameLabel_, idCardLabel_, idCardTypeLabel_, genderLabel_, accountNameLabel_;
    std::shared_ptr<ui::TextField> addressField_, zipCodeField_, faxField_, phoneField_, mailField_;
    std::shared_ptr<ui::Button> billDateButton_, billModeButton_, okButton_;
    Choices billDateArray_, billModeArray_;
    int billDateIndex_ = -1;
    int billModeIndex_ = -1;
};
