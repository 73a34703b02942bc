#include "trade/framework/LockScreenView.h"

#include <memory>

#include "shell/MyColor.h"
#include "trade/framework/SMLoginViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

bool locked = false;

std::function<void()>& unlockHandler() {
    static std::function<void()> handler;
    return handler;
}

class LockedScreen : public ui::ViewController {
public:
    LockedScreen() { setTitle("交易锁定"); }
    ~LockedScreen() override {
        if (button_) button_->removeTarget(this);
    }
    void loadView() override {
        ui::ViewController::loadView();
        ui::View* root = view();
        root->setBackgroundColor(MyColor::rgbBackGround());
        const double w = root->bounds().width();
        auto note = ui::View::create<ui::Label>(gfx::Rect{0, 100, w, 30});
        note->setText("交易已锁定");
        note->setTextAlignment(ui::TextAlignment::Center);
        note->setTextColor(gfx::Color::whiteColor());
        note->setBackgroundColor(gfx::Color::clear());
        root->addSubview(note);
        button_ = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
        button_->setTitle(std::string("解锁"), ui::ControlState::Normal);
        button_->setFrame({w / 2 - 60, 150, 120, 40});
        button_->addTarget(this, &LockedScreen::unlockTapped, ui::ControlEvents::TouchUpInside);
        root->addSubview(button_);
    }

private:
    std::shared_ptr<ui::Button> button_;
    void unlockTapped() { LockScreenView::unlock(); }
};

} // namespace

bool LockScreenView::lockScreanStatus() {
    return locked;
}

void LockScreenView::sendLockTimeEvent() {
    locked = true;
    SMLoginViewController* login = SMLoginViewController::getInstance();
    if (ui::NavigationController* nav = login ? login->navigationController() : nullptr) {
        nav->pushViewController(std::make_shared<LockedScreen>(), false);
    }
}

void LockScreenView::unlock() {
    if (!locked) return;
    locked = false;
    SMLoginViewController* login = SMLoginViewController::getInstance();
    if (ui::NavigationController* nav = login ? login->navigationController() : nullptr) {
        if (dynamic_cast<LockedScreen*>(nav->topViewController())) nav->popViewControllerAnimated(false);
    }
    if (unlockHandler()) unlockHandler()();
}

void LockScreenView::setUnlockHandler(std::function<void()> handler) {
    unlockHandler() = std::move(handler);
}
