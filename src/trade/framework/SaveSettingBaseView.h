#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The layout the security settings pages share: captioned rows a quarter
// of the page high under a black background, and "提交" and "重置" at the
// foot. A page adds its rows (a caption, or none, and a control) and
// answers the two buttons.
class SaveSettingBaseView : public SMTradeBaseView {
public:
    explicit SaveSettingBaseView(const gfx::Rect& frame);
    ~SaveSettingBaseView() override;

    // "提交" and "重置".
    virtual void actionOK() {}
    virtual void reset() {}

    void layoutSubviews() override;

    ui::View& backgroundView() const { return *_backgroundView; }
    ui::Button& okButton() const { return *_btnOK; }
    ui::Button& resetButton() const { return *_btnReset; }

protected:
    // A row: its caption (null for none) and its control.
    void addRow(const std::string& caption, std::shared_ptr<ui::View> control);
    // The row height and the rows' count, for pages that lay out more.
    double rowHeight() const;
    std::size_t rowCount() const { return std::min(_labels.size(), _fields.size()); }

    std::shared_ptr<ui::View> _backgroundView;
    std::vector<std::shared_ptr<ui::Label>> _labels;
    std::vector<std::shared_ptr<ui::View>> _fields;
    std::shared_ptr<ui::Button> _btnOK;
    std::shared_ptr<ui::Button> _btnReset;
};
