/*
 * Keeps a list of texts and an index into it, and shows the indexed text on the button. A tap
 * builds a new menu over the superview's area and hands it to an alert; the answer comes back
 * through menuSelected, which closes the alert, stores the index and tells the delegate. The alert
 * is held weakly, so each use first checks that it still exists.
 */
#include "trade/framework/KTUICombobox.h"

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/Label.h"

KTUICombobox::KTUICombobox(const gfx::Rect& frame) : ui::Button(frame) {
    setTitleColor(gfx::Color::black(), ui::ControlState::Normal);
    setTitleColor(gfx::Color::black(), ui::ControlState::Highlighted);
    titleLabel().setFont(gfx::Font::system(12));
    setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    addTarget(this, &KTUICombobox::showSelected, ui::ControlEvents::TouchUpInside);
}

KTUICombobox::~KTUICombobox() {
    removeTarget(this);
    // The alert and its menu can outlive this button, so each is made to forget it, but only where
    // it still points here, before the alert closes without animation.
    if (auto alert = alertView_.lock()) {
        if (alert->delegate() == this) alert->setDelegate(nullptr);
        for (const auto& sub : alert->subviews())
            if (auto* list = dynamic_cast<MenuListView*>(sub.get()); list && list->m_delegate() == this)
                list->setM_delegate(nullptr);
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(1, false);
    }
}

void KTUICombobox::showChosenText() {
    if (selected_ < 0 || selected_ >= int(texts_.size())) return;
    const std::string& text = texts_[std::size_t(selected_)];
    setTitle(text, ui::ControlState::Normal);
    setTitle(text, ui::ControlState::Highlighted);
}

void KTUICombobox::addText(const std::string& text) {
    if (int(texts_.size()) >= kMaxTexts) return;
    texts_.push_back(text);
    // After clear() the old index can lie past the new texts: with index 3 and one text added, 3
    // >= 1 falls back to 0.
    if (selected_ < 0 || selected_ >= int(texts_.size())) selected_ = 0;
    showChosenText();
}

void KTUICombobox::clear() {
    texts_.clear();
}

void KTUICombobox::setSelected(int index) {
    if (index == selected_ || index < 0 || index >= int(texts_.size())) return;
    selected_ = index;
    showChosenText();
}

void KTUICombobox::showSelected() {
    if (texts_.empty()) return;
    const ui::View* host = superview();
    const gfx::Rect area = host ? gfx::Rect{0, 0, host->bounds().width(), host->bounds().height()}
                                : gfx::Rect{0, 0, 280, 320};
    auto list = std::make_shared<MenuListView>(area, texts_, kListTitle);
    list->setM_delegate(this);
    list->selectMenuIndex(selected_);
    alertView_ = TradeAlerts::showHostingAlert(TradeAlerts::kSheetTitle, list, this);
}

void KTUICombobox::menuSelected(int index) {
    if (auto alert = alertView_.lock()) alert->dismissWithClickedButtonIndex(1, true);
    alertView_.reset();
    if (index < 0 || index >= int(texts_.size()) || index == selected_) return;
    // The index is stored first, so a delegate that reads selected() already gets the new choice.
    setSelected(index);
    if (delegate_) delegate_->valueChange(index);
}

void KTUICombobox::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == 222) selected_ = buttonIndex;
}
