#include "trade/framework/SaveSettingBaseView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "ui/Button.h"
#include "ui/Label.h"

SaveSettingBaseView::SaveSettingBaseView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    _backgroundView = ui::View::create(bounds());
    _backgroundView->setBackgroundColor(gfx::Color::black());
    addSubview(_backgroundView);
    auto button = [&](const char* image, const char* title) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor());
        _backgroundView->addSubview(made);
        return made;
    };
    _btnOK = button("btn_bs.png", "提交");
    _btnOK->addTarget(this, &SaveSettingBaseView::actionOK, ui::ControlEvents::TouchUpInside);
    _btnReset = button("btn_back.png", "重置");
    _btnReset->addTarget(this, &SaveSettingBaseView::reset, ui::ControlEvents::TouchUpInside);
}

SaveSettingBaseView::~SaveSettingBaseView() {
    _btnOK->removeTarget(this);
    _btnReset->removeTarget(this);
}

void SaveSettingBaseView::addRow(const std::string& caption, std::shared_ptr<ui::View> control) {
    std::shared_ptr<ui::Label> label;
    if (!caption.empty()) {
        label = ui::View::create<ui::Label>();
        label->setText(caption);
        label->setFont(gfx::Font::boldSystem(15));
        label->setTextColor(gfx::Color::whiteColor());
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Right);
        _backgroundView->addSubview(label);
    }
    _labels.push_back(label);
    _backgroundView->addSubview(control);
    _fields.push_back(std::move(control));
}

double SaveSettingBaseView::rowHeight() const {
    return std::floor(bounds().height() * 0.25);
}

void SaveSettingBaseView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    const double r = rowHeight(), controlHeight = r - 40;
    _backgroundView->setFrame({0, _backgroundView->frame().y(), w, h});
    double captionWidth = 0;
    for (const auto& label : _labels)
        if (label)
            captionWidth = std::max(captionWidth, gfx::measureText(label->text(), label->font(), w - 20,
                                                                   gfx::LineBreak::WordWrap)
                                                      .width);
    captionWidth = std::ceil(captionWidth);
    for (std::size_t i = 0; i < rowCount(); ++i) {
        const double y = double(i) * r + 50;
        if (_labels[i]) {
            _labels[i]->setFrame({10, y, captionWidth, controlHeight});
            _fields[i]->setFrame({10 + captionWidth, y, w - captionWidth - 20, controlHeight});
        } else {
            _fields[i]->setFrame({10, y, w - 20, controlHeight});
        }
    }
    const double buttonY = h - controlHeight - 4;
    _btnOK->setFrame({50, buttonY, w / 2 - 60, controlHeight});
    _btnReset->setFrame({w / 2 + 10, buttonY, w / 2 - 60, controlHeight});
}
