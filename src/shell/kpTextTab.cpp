/*
 * Builds a tab around one label and recolours it when the selection changes. The label exists only
 * for an item with a non-empty title, so the later methods test it before use.
 */
#include "shell/kpTextTab.h"

#include "shell/MyColor.h"

kpTextTab::kpTextTab(std::shared_ptr<kpbaseTabItem> item) : kpTabBase(std::move(item)) {
    if (this->item() && !this->item()->title.empty()) {
        titleLabel_ = ui::View::create<ui::Label>();
        titleLabel_->setBackgroundColor(gfx::Color::clear());
        titleLabel_->setOpaque(false);
        titleLabel_->setTextColor(gfx::Color::whiteColor());
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setFont(gfx::Font::boldSystem(18));
        titleLabel_->setAdjustsFontSizeToFitWidth(true);
        titleLabel_->setMinimumFontSize(7);
        titleLabel_->setText(this->item()->title);
        addSubview(titleLabel_);
    }
}

gfx::Color kpTextTab::titleColor(bool selected) const {
    return selected ? MyColor::rgbPicFall() : gfx::Color::whiteColor();
}

void kpTextTab::setSelected(bool selected) {
    // A repeated state stops here, before the base class or the label is touched.
    if (selected == isSelected()) return;
    kpTabBase::setSelected(selected);
    // titleColor is virtual, so an override in a subclass decides this colour.
    if (titleLabel_) titleLabel_->setTextColor(titleColor(selected));
}

void kpTextTab::layoutSubviews() {
    if (titleLabel_) titleLabel_->setFrame(bounds());
}
