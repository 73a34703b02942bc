#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRecords.h"

namespace ui {
class Button;
class Label;
class SegmentedControl;
class TextField;
} // namespace ui

// Changes the trade password (the one the trade login takes) or the fund
// password of one of the customer's fund accounts. A trade-password change
// rewrites the session string's `trdpwd`, so every later request carries
// the new password. Both changes go out with one try: a retried change would
// fail on the password it has just replaced.
class SMPwdView : public SMTradeBaseView {
public:
    using Record = std::map<std::string, std::string>;

    explicit SMPwdView(const gfx::Rect& frame);
    ~SMPwdView() override;

    // "提交" / "重置".
    void canSubmit();
    void clearData() override;

    // The password kind: 0 trade password, 1 fund password.
    void pwdTypeChange(int index);
    void showZJAccountList();
    // The text a validation refuses the entries with, if any (and the
    // alert tag that says which fields it empties).
    struct Refusal {
        std::string message;
        int tag;
    };
    static std::optional<Refusal> checkEntries(const std::string& oldPwd, const std::string& newPwd,
                                               const std::string& confirm);
    // "fundid" plus "(主)" for a main fund account.
    static std::string accountTitle(const Record& account);
    static std::string accountTitle(const TradeRecords& accounts, std::size_t row);

    void layoutSubviews() override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- Read by tests
    const TradeRecords& fundidArray() const { return _fundidArray; }
    int m_nBankIndex() const { return m_nBankIndex_; }
    ui::SegmentedControl& m_pwdTypeSwitch() const { return *m_pwdTypeSwitch_; }
    ui::Button& m_accountBtn() const { return *m_accountBtn_; }
    ui::TextField& m_oldPwdField() const { return *m_oldPwdField_; }
    ui::TextField& m_newPwdField() const { return *m_newPwdField_; }
    ui::TextField& m_confirmPwdField() const { return *m_confirmPwdField_; }
    ui::Button& m_submitBtn() const { return *m_submitBtn_; }
    ui::Button& m_resetBtn() const { return *m_resetBtn_; }

    static constexpr const char* kFundidKey = "PwdRequestFundid";
    static constexpr const char* kTradeUpKey = "PwdRequestTradeUp";
    static constexpr const char* kFundidUpKey = "PwdRequestFundidUp";
    static constexpr const char* kRules =
        "1.密码长度：密码长度最短6位，最长8位。\n2.密码字符类型：允许输入0-9、a-z、A-Z。\n"
        "3.如果您设置的密码中包括非数字字符，则将无法进行电话委托和刷卡委托。\n澄屿证券友情提醒您：请谨慎操作！";

private:
    void setAccountListVisible(bool visible);
    void sendFundidQuery();
    void readFundids(const ZELTCRS::List& sets);
    void resetFundidButtonData();
    void sendTradeChange(const std::string& oldPwd, const std::string& newPwd);
    void sendFundChange(const std::string& oldPwd, const std::string& newPwd);
    void resetInputField();
    void editStarted(ui::TextField* field);
    void editReturned(ui::TextField* field);
    void slideBackground(double by);
    std::vector<ui::TextField*> fields() const;

    TradeRecords _fundidArray;
    int m_nBankIndex_ = 0;
    std::shared_ptr<ui::View> _backgroundView;
    std::shared_ptr<ui::SegmentedControl> m_pwdTypeSwitch_;
    std::shared_ptr<ui::Button> m_accountBtn_;
    std::shared_ptr<ui::TextField> m_oldPwdField_, m_newPwdField_, m_confirmPwdField_;
    std::shared_ptr<ui::Button> m_submitBtn_, m_resetBtn_;
    std::vector<std::shared_ptr<ui::Label>> m_fieldNameLabels;
};
