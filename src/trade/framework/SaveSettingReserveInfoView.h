#pragma once

#include <string>

#include "trade/framework/SaveSettingBaseView.h"

// "预留信息修改": shows the reserved information the counter returned at
// login and changes it (500/704, one try, after a confirmation).
class SaveSettingReserveInfoView : public SaveSettingBaseView {
public:
    static constexpr const char* kRequestKey = "TradeRequestSaveSettingReserveInfo";
    static constexpr int kConfirmAlertTag = 100;
    static constexpr int kSuccessAlertTag = 200;
    static constexpr std::size_t kMaxLength = 50;

    explicit SaveSettingReserveInfoView(const gfx::Rect& frame);
    ~SaveSettingReserveInfoView() override;

    void textFieldEditStart(ui::TextField* field);
    void textFieldEditExit(ui::TextField* field);
    void reset() override;
    void actionOK() override;
    // Whether the text holds none of the characters the counter refuses.
    bool checkReserveInput() const;
    // The first failed check's message, or nothing.
    static std::optional<std::string> inputError(const std::string& text);
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    ui::Label& currentLabel() const { return *_oldReserveLabel; }
    ui::TextField& reserveField() const { return *_reserveField; }

private:
    void sendChange();
    void readReply(const ZELTCRS::List& sets, const std::string& prompt);
    static TradeSubmitTeller changeTeller();

    std::shared_ptr<ui::Label> _oldReserveLabel;
    std::shared_ptr<ui::TextField> _reserveField;
};
