#pragma once

#include <optional>
#include <string>

#include "trade/framework/SaveSettingBaseView.h"

namespace ui {
class TextView;
}

// "设置自动锁屏时间": the idle minutes after which the trade lock screen
// covers the trade screens (0 turns the lock off), within the limit of the
// quote service's log-on; the explanation of the log-on below.
class SaveSettingLockTimeView : public SaveSettingBaseView {
public:
    explicit SaveSettingLockTimeView(const gfx::Rect& frame);
    ~SaveSettingLockTimeView() override;

    void textFieldEditStart(ui::TextField* field) {}
    void textFieldEditExit(ui::TextField* field);
    void reset() override;
    void actionOK() override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;
    void layoutSubviews() override;

    // The refusal of a lock time against the limit (the log-on's text), or
    // nothing when it may be stored.
    static std::optional<std::string> inputError(const std::string& text, const std::optional<std::string>& limit);

    ui::TextField& lockTimeField() const { return *_lockTimeField; }
    ui::TextView& textView() const { return *_textView; }

private:
    std::shared_ptr<ui::TextField> _lockTimeField;
    std::shared_ptr<ui::TextView> _textView;
};
