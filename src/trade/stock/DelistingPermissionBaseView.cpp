/*
 * Builds what the agreement pages have in common, the two buttons along the bottom, and turns
 * their taps into one yes or no for the delegate.
 */
#include "trade/stock/DelistingPermissionBaseView.h"

#include "gfx/Image.h"
#include "ui/Button.h"

DelistingPermissionBaseView::DelistingPermissionBaseView(const gfx::Rect& frame, const std::string& okTitle)
    : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    const double w = frame.width();
    const double h = frame.height();
    auto button = [this](const char* image, const std::string& title, const gfx::Rect& at) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(at);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*b, title, gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
        addSubview(b);
        return b;
    };
    // The pair is centred: at a width of 320 this button spans 40 to 140 and the other 180 to 280,
    // each 20 points from the middle.
    okButton_ = button("btn_bs.png", okTitle, {w / 2 - 120, h - 35, 100, 30});
    okButton_->addTarget(this, &DelistingPermissionBaseView::okClick, ui::ControlEvents::TouchUpInside);
    cancelButton_ = button("btn_back.png", "取消", {w / 2 + 20, h - 35, 100, 30});
    cancelButton_->addTarget(this, &DelistingPermissionBaseView::cancelClick, ui::ControlEvents::TouchUpInside);
}

DelistingPermissionBaseView::~DelistingPermissionBaseView() {
    // The buttons are shared and may outlive the page, so they must drop their pointer to it.
    okButton_->removeTarget(this);
    cancelButton_->removeTarget(this);
}

void DelistingPermissionBaseView::complete(bool accepted) {
    if (delistingDelegate_) delistingDelegate_->delistingPermission(*this, accepted);
}
