#include "trade/framework/SaveSettingLockTimeView.h"

#include "foundation/Text.h"
#include "quote/ZELManager.h"
#include "shell/QuorvelAppDelegate.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeInputFilter.h"
#include "ui/Button.h"
#include "ui/TextView.h"

SaveSettingLockTimeView::SaveSettingLockTimeView(const gfx::Rect& frame) : SaveSettingBaseView(frame) {
    _lockTimeField = ui::View::create<ui::TextField>();
    setTextField(*_lockTimeField, "输入锁定时间");
    _lockTimeField->setReturnKeyType(ui::ReturnKeyType::Done);
    _lockTimeField->setText(std::to_string(TradeDataBase::getLockTimeMinites()));
    _lockTimeField->addTarget(this, &SaveSettingLockTimeView::textFieldEditExit,
                              ui::ControlEvents::EditingDidEndOnExit);
    addRow("锁屏时间:", _lockTimeField);

    _textView = ui::View::create<ui::TextView>();
    _textView->setEditable(false);
    _textView->setFont(gfx::Font::boldSystem(17));
    _textView->setTextColor(gfx::Color::whiteColor());
    _textView->setBackgroundColor(gfx::Color::black());
    _textView->setText(ZELManager::sharedZELManager().lockDesc().value_or(""));
    _backgroundView->addSubview(_textView);
}

SaveSettingLockTimeView::~SaveSettingLockTimeView() {
    _lockTimeField->removeTarget(this);
    _lockTimeField->setDelegate(nullptr);
}

void SaveSettingLockTimeView::layoutSubviews() {
    SaveSettingBaseView::layoutSubviews();
    const double y = double(rowCount()) * rowHeight() + 30;
    _textView->setFrame({10, y, bounds().width() - 10, std::max(0.0, _btnOK->frame().y() - y)});
}

void SaveSettingLockTimeView::textFieldEditExit(ui::TextField*) {
    _lockTimeField->resignFirstResponder();
}

void SaveSettingLockTimeView::reset() {
    _lockTimeField->setText("");
}

bool SaveSettingLockTimeView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                            const std::string& replacement) {
    if (replacement.empty() || replacement.back() == '\n') return true;
    return &field == _lockTimeField.get() &&
           trade::keepsRule(trade::textAfterChange(field.text(), range, replacement), trade::InputRule::Digits);
}

std::optional<std::string> SaveSettingLockTimeView::inputError(const std::string& text,
                                                               const std::optional<std::string>& limit) {
    if (text.empty()) return "请输入锁定时间";
    const int value = foundation::text::intValue(text);
    const int most = foundation::text::intValue(limit.value_or(""));
    if (value >= 0 && value <= most) return std::nullopt;
    return "您输入的时间有误，时间应在0－" + limit.value_or("(null)") + "分钟";
}

void SaveSettingLockTimeView::actionOK() {
    const std::string text = _lockTimeField->text();
    if (auto error = inputError(text, ZELManager::sharedZELManager().lockTime())) {
        showAlertMsg(TradeAlerts::kTipTitle, *error, 0.0f);
        return;
    }
    TradeDataBase::setLockTimeMinites(foundation::text::intValue(text));
    if (auto* delegate = AppDelegate()) delegate->resetTimer();
    _lockTimeField->resignFirstResponder();
    showAlertMsg(TradeAlerts::kTipTitle, "修改已成功！", 0.0f);
}
